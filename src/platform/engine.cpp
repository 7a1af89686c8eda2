#include "platform/engine.h"

#include <algorithm>
#include <cstdint>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/report.h"
#include "platform/trigger.h"
#include "platform/ui.h"

namespace fm {

namespace {
Engine* g_current = nullptr;
uint64_t g_serial = 0;  // never repeats in a run, so a stale handle never finds a newer object
constexpr int kMaxStepsPerFrame = 8;
constexpr double kClockSlack = 1e-9;  // sums of 1/60 s land a hair below the step they should reach
// A wait's seconds come as a float: 0.1f is 1.5e-9 above 0.1, which would make a wait of six 1/60 s frames
// last seven (a 0.1 s fire loop would fire every seventh frame). Far below any frame's length.
constexpr double kWaitSlack = 1e-5;

}  // namespace

// The scripts of an object, known by the mark OnComponentAdded set (no dynamic_cast in the hot loops).
// The list is read afresh at each step: a call may add components.
template <class F>
void Engine::EachScript(const SceneObject& o, F&& f, size_t limit) {
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size() && i < limit; ++i)
        if (comps[i]->isScript_) f(static_cast<Script&>(*comps[i]));
}

namespace detail {
double WaitClock() {
    return Engine::Current().waitClock();
}
uint64_t WaitFrame() {
    return Engine::Current().clock().frame;
}
}  // namespace detail

// ---- Time

float Time::time() {
    return static_cast<float>(Engine::Current().waitClock());
}
float Time::deltaTime() {
    const auto& c = Engine::Current().clock();
    return c.inStep ? fixedDeltaTime() : c.deltaTime;  // a step is always one fixed step of game time
}
float Time::frameDuration() {
    return Engine::Current().clock().frameDuration;
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().clock().unscaled);
}
float Time::timeScale() {
    return Engine::Current().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    Engine::Current().SetTimeScale(scale);
}
uint64_t Time::frameCount() {
    return Engine::Current().clock().frame;
}

// ---- life of the engine

Engine::Engine(Backend& backend, PreferencesStore& prefs) : backend_(backend), prefs_(prefs) {
    if (g_current) Fatal("engine", "a second engine was made while one runs");
    g_current = this;
    slots_.emplace_back();  // slot 0 stays empty
    Tweens::Init();
}

Engine::~Engine() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    tweens_.clear();
    for (auto& s : slots_) s.serial = 0;  // every handle reads empty from here on
    for (auto& s : slots_) s.object.reset();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) Fatal("engine", "the engine was used before it was made");
    return *g_current;
}

bool Engine::Exists() {
    return g_current != nullptr;
}

double Engine::waitClock() const {
    return time_.inStep ? time_.fixedTime : time_.time;
}

// ---- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return scenes_.count(name) != 0;
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (auto& [n, b] : scenes_) names.push_back(n);
    return names;
}

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Report("scenes", "no scene named \"" + name + "\" is registered; the current scene stays");
        return false;
    }
    loadRequest_ = name;
    return true;
}

bool Engine::StartIn(const std::string& name) {
    if (!HasScene(name)) {
        Report("scenes", "no scene named \"" + name + "\" is registered");
        return false;
    }
    DoLoad(name);
    return true;
}

void Engine::DoLoad(const std::string& name) {
    for (auto* o : order_)
        if (!o->parent() && !o->survives_) Destroy(*o);
    Sweep();
    sceneName_ = name;
    Build(scenes_[name]);
    // A load may take long on a real device: no burst of catch-up steps after it.
    time_.fixedTime = time_.time;
}

// ---- objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new SceneObject());
    slot.serial = ++g_serial;
    SceneObject& o = *slot.object;
    o.id_ = {index, slot.serial};
    o.name = std::move(name);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    order_.push_back(&o);
    if (buildDepth_ > 0)
        pending_.push_back(&o);
    else
        Place(o);
    return o;
}

void Engine::Build(const std::function<void()>& build) {
    ++buildDepth_;
    build();
    if (--buildDepth_ > 0) return;
    auto built = std::move(pending_);
    pending_.clear();
    for (auto* o : built) o->placed_ = true;
    for (auto* o : built)
        if (LookUp(o->id())) UpdateShown(*o);
}

SceneObject& Engine::Instantiate(const Template& t, SceneObject* parent) {
    SceneObject* root = nullptr;
    Build([&] {
        root = &t.build();
        if (parent) root->SetParent(parent, false);
    });
    return *root;
}

SceneObject& Engine::Instantiate(const Template& t, Vec3 position, SceneObject* parent) {
    SceneObject* root = nullptr;
    Build([&] {
        root = &t.build();
        if (parent) root->SetParent(parent, false);
        root->SetPosition(position);
    });
    return *root;
}

void Engine::Destroy(SceneObject& o) {
    if (o.destroyRequested_) return;
    o.destroyRequested_ = true;
    anyDestroyed_ = true;
    for (auto* c : o.children_) Destroy(*c);
}

SceneObject* Engine::LookUp(ObjectId id) const {
    if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.serial == id.serial ? s.object.get() : nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto* o : order_)
        if (o->tag == tag && o->placed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto* o : order_)
        if (o->tag == tag && o->placed_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

SceneObject* Engine::FindShown(std::string_view name) const {
    for (auto* o : order_)
        if (o->name == name && o->placed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

SceneObject* Engine::FindByName(std::string_view name) const {
    for (auto* o : order_)
        if (o->name == name) return o;
    return nullptr;
}

size_t Engine::objectCount() const {
    return order_.size();
}

std::vector<SceneObject*> Engine::AllObjects() const {
    return order_;
}

std::vector<Canvas*> Engine::canvases() const {
    std::vector<Canvas*> v = canvases_;
    std::stable_sort(v.begin(), v.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return v;
}

void Engine::OnComponentAdded(SceneObject& o, Component& c) {
    if (auto* s = dynamic_cast<Script*>(&c)) {
        c.isScript_ = true;
        scripts_.push_back(s);
        awaitingFirstFrame_.push_back(s);
        // Added to an object that is already in the frame and shown: it joins at once.
        if (o.placed_ && o.shownState_) {
            s->created_ = true;
            s->OnCreated();
            if (s->enabled && o.shownState_) s->OnShown();
        }
    }
    if (auto* a = dynamic_cast<TriggerArea*>(&c)) {
        a->seq_ = ++areaSeq_;
        areas_.push_back(a);
    }
    if (auto* cam = dynamic_cast<Camera*>(&c)) cameras_.push_back(cam);
    if (auto* cv = dynamic_cast<Canvas*>(&c)) canvases_.push_back(cv);
    if (auto* an = dynamic_cast<Animator*>(&c)) animators_.push_back(an);
}

void Engine::Place(SceneObject& o) {
    o.placed_ = true;
    UpdateShown(o);
}

void Engine::OnActiveChanged(SceneObject& o) {
    UpdateShown(o);
    // The list may change under us when a call shows or hides something: walk a copy.
    auto kids = o.children_;
    for (auto* c : kids)
        if (LookUp(c->id())) OnActiveChanged(*c);
}

void Engine::UpdateShown(SceneObject& o) {
    if (!o.placed_) return;
    const bool now = o.activeInHierarchy();
    if (now == o.shownState_) return;
    o.shownState_ = now;
    if (now) {
        o.created_ = true;
        // Scripts added by these calls get their OnCreated and OnShown as they are added, not twice.
        const size_t present = o.components().size();
        auto create = [&](Script& s) {
            if (!s.created_) {
                s.created_ = true;
                s.OnCreated();
            }
        };
        auto show = [&](Script& s) {
            if (s.enabled && o.shownState_) s.OnShown();
        };
        EachScript(o, create, present);
        EachScript(o, show, present);
    } else {
        StopRoutines(o);
        EachScript(o, [&](Script& s) {
            if (s.enabled) s.OnHidden();
        });
    }
}

void Engine::Sweep() {
    if (!anyDestroyed_) return;
    // A child given to a parent after the parent's Destroy goes with it (it would keep a dangling parent).
    auto doom = [](SceneObject* o) {
        for (SceneObject* a = o->parent_; a && !o->destroyRequested_; a = a->parent_)
            if (a->destroyRequested_) o->destroyRequested_ = true;
    };
    // Destroyed while shown: the scripts hear it as a last hide. Those calls may destroy or reparent more,
    // so repeat until a pass finds nothing new.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < order_.size(); ++i) {
            SceneObject* o = order_[i];
            doom(o);
            if (o->destroyRequested_ && o->shownState_) {
                again = true;
                o->shownState_ = false;
                StopRoutines(*o);
                EachScript(*o, [](Script& s) {
                    if (s.enabled) s.OnHidden();
                });
            }
        }
    }
    anyDestroyed_ = false;
    auto gone = [](const Component* c) { return c->object().destroyRequested_; };
    std::erase_if(scripts_, gone);
    std::erase_if(awaitingFirstFrame_, gone);
    std::erase_if(areas_, gone);
    std::erase_if(cameras_, gone);
    std::erase_if(canvases_, gone);
    std::erase_if(animators_, gone);
    std::erase_if(routines_, [](auto& r) { return r->stopped && !r->running; });
    std::vector<SceneObject*> dead;
    std::erase_if(order_, [&](SceneObject* o) {
        if (o->destroyRequested_) dead.push_back(o);
        return o->destroyRequested_;
    });
    for (auto* o : dead) {
        if (o->parent_ && !o->parent_->destroyRequested_) std::erase(o->parent_->children_, o);
        slots_[o->id_.index].serial = 0;
    }
    for (auto* o : dead) {
        const uint32_t index = o->id_.index;
        slots_[index].object.reset();
        freeSlots_.push_back(index);
    }
    if (heldButton_.id().serial && !heldButton_) heldButton_ = {};
    if (heldSlider_.id().serial && !heldSlider_) heldSlider_ = {};
    // A tween on a destroyed image must not touch it.
    for (auto& t : tweens_)
        if (!LookUp(t->target)) t->cancelled = true;
    // Anything destroyed in the same sweep it was built in must not stay pending.
    std::erase_if(pending_,
                  [&](SceneObject* o) { return std::find(dead.begin(), dead.end(), o) != dead.end(); });
}

// ---- routines

void Engine::StartRoutine(SceneObject& o, std::string name, Routine r) {
    if (!o.placed_ || !o.shownState_) {
        Report("routine \"" + name + "\"", "not started: \"" + o.name + "\" is hidden");
        return;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->owner = o.id();
    slot->name = std::move(name);
    slot->handle = r.Release();
    if (!slot->handle) return;
    RoutineSlot& ref = *slot;
    routines_.push_back(std::move(slot));
    ResumeOne(ref);
}

void Engine::FreeRoutine(RoutineSlot& r) {
    r.stopped = true;
    if (r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Engine::ResumeOne(RoutineSlot& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (r.stopped || r.handle.done()) FreeRoutine(r);
}

void Engine::StopRoutine(SceneObject& o, std::string_view name) {
    for (auto& r : routines_)
        if (!r->stopped && r->owner == o.id() && r->name == name) {
            r->stopped = true;
            if (!r->running) FreeRoutine(*r);
        }
}

void Engine::StopRoutines(SceneObject& o) {
    for (auto& r : routines_)
        if (!r->stopped && r->owner == o.id()) {
            r->stopped = true;
            if (!r->running) FreeRoutine(*r);
        }
}

int Engine::RoutinesOf(const SceneObject& o) const {
    int n = 0;
    for (auto& r : routines_)
        if (!r->stopped && r->owner == o.id()) ++n;
    return n;
}

// ---- tweens

Tween& Engine::AddTween(std::unique_ptr<Tween> t) {
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

void Engine::ClearTweens() {
    for (auto& t : tweens_) t->cancelled = true;
}

void Engine::CancelTweens(ObjectId id) {
    for (auto& t : tweens_)
        if (t->target == id) t->cancelled = true;
}

// ---- the frame

void Engine::RunFrame() {
    ReadInput();                  // 1. what the player did since the last frame
    AdvanceTime();                // 2. scaled game time moves on
    RunFirstFrameCalls();         // 3. scripts new to the frame get their first-frame call
    RunPhysicsSteps();            // 4. fixed steps catch up with game time; triggers after each
    DispatchPresses();            // 5. a pointer going down reaches the topmost thing under it
    RunFrameCalls();              // 6. per-frame calls, in creation order
    ResumeRoutines();             // 7. routines whose wait is over go on
    AdvanceTweensAndAnimators();  // 8. tweens and animators on game time
    backend_.Render(*this);       // 9. the picture of this frame
    EndFrame();                   // 10. destroyed objects go; a requested scene loads; progress is saved
}

void Engine::Run(uint64_t maxFrames) {
    while (!quit_) {
        RunFrame();
        if (maxFrames && time_.frame >= maxFrames) break;
    }
    if (prefs_.Changed()) prefs_.Save();
}

void Engine::ReadInput() {
    events_.Clear();
    backend_.Poll(events_);
    if (events_.quit) quit_ = true;
    if (onFrameStart) onFrameStart();
    events_.pointer.insert(events_.pointer.end(), queued_.pointer.begin(), queued_.pointer.end());
    events_.keys.insert(events_.keys.end(), queued_.keys.begin(), queued_.keys.end());
    events_.focus.insert(events_.focus.end(), queued_.focus.begin(), queued_.focus.end());
    queued_.Clear();
    input_.BeginFrame();
    input_.Apply(events_);
}

void Engine::AdvanceTime() {
    const double frame = std::clamp(backend_.FrameSeconds(), 0.0, 0.1);
    time_.frameDuration = static_cast<float>(frame);
    time_.deltaTime = static_cast<float>(frame * time_.timeScale);
    time_.time += frame * time_.timeScale;
    time_.unscaled += frame;
    ++time_.frame;
}

bool Engine::Usable(const Script* s) const {
    return s->enabled && s->object().placed_ && s->object().shownState_;
}

void Engine::FirstFrameIfNeeded(Script& s) {
    if (s.hadFirstFrame_) return;
    s.hadFirstFrame_ = true;
    s.OnFirstFrame();
}

void Engine::RunFirstFrameCalls() {
    // Only the scripts still waiting for theirs, in creation order (walking every script each frame
    // cost a busy scene more than its per-frame calls).
    const size_t n = awaitingFirstFrame_.size();  // scripts made during this phase wait for the next one
    for (size_t i = 0; i < n; ++i)
        if (Usable(awaitingFirstFrame_[i])) FirstFrameIfNeeded(*awaitingFirstFrame_[i]);
    // Those that had it, here or in a step or per-frame call, leave the list.
    std::erase_if(awaitingFirstFrame_, [](const Script* s) { return s->hadFirstFrame_; });
}

void Engine::RunPhysicsSteps() {
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    while (time_.fixedTime + step <= time_.time + kClockSlack) {
        if (steps == kMaxStepsPerFrame) {
            time_.fixedTime = time_.time;  // too far behind: drop the backlog rather than spiral
            break;
        }
        ++steps;
        time_.fixedTime += step;
        time_.inStep = true;
        const size_t n = scripts_.size();
        for (size_t i = 0; i < n; ++i) {
            Script* s = scripts_[i];
            if (!Usable(s)) continue;
            FirstFrameIfNeeded(*s);
            if (Usable(s)) s->OnStep();
        }
        DetectTriggers();
        time_.inStep = false;
    }
}

void Engine::DetectTriggers() {
    // The buffers live on: a step allocates nothing once they have grown.
    sweep_.clear();
    byRank_.clear();
    // An object's shown state as the engine last reported it is its active-in-hierarchy, without the walk
    // up its parents.
    auto takesPart = [](const TriggerArea* a) {
        const SceneObject& o = a->object();
        return a->enabled && o.placed_ && o.shownState_ && !o.destroyRequested_;
    };
    for (auto* a : areas_)
        if (takesPart(a)) {
            // areas_ is in registration order, so a rank orders pairs exactly as their seq_ numbers do.
            SweepBox b{a, {}, {}, {}, 0.0f, static_cast<uint32_t>(byRank_.size())};
            byRank_.push_back(a);
            if (a->circle_) {
                // The same values CircleArea::Bounds and TriggerArea::Overlaps work out, taken once.
                const auto* c = static_cast<const CircleArea*>(a);
                b.radius = c->WorldRadius();
                b.center = c->WorldCenter();
                b.min = b.center - Vec2{b.radius, b.radius};
                b.max = b.center + Vec2{b.radius, b.radius};
            } else {
                a->Bounds(b.min, b.max);
            }
            sweep_.push_back(b);
        }
    std::sort(sweep_.begin(), sweep_.end(), [](const SweepBox& l, const SweepBox& r) {
        return l.min.x != r.min.x ? l.min.x < r.min.x : l.area->seq_ < r.area->seq_;
    });
    // The exact test of TriggerArea::Overlaps; the boxes' own overlap is already known here.
    auto overlap = [](const SweepBox& p, const SweepBox& q) {
        const bool pc = p.area->circle_, qc = q.area->circle_;
        if (pc && qc) return Distance(p.center, q.center) <= p.radius + q.radius;
        if (!pc && !qc) return true;
        const SweepBox& c = pc ? p : q;
        const SweepBox& box = pc ? q : p;
        const Vec2 nearest{std::clamp(c.center.x, box.min.x, box.max.x),
                           std::clamp(c.center.y, box.min.y, box.max.y)};
        return Distance(c.center, nearest) <= c.radius;
    };
    // Pairs as two ranks in one integer: sorting them gives the calls in registration order.
    hitRanks_.clear();
    for (size_t i = 0; i < sweep_.size(); ++i)
        for (size_t j = i + 1; j < sweep_.size() && sweep_[j].min.x <= sweep_[i].max.x; ++j) {
            const SweepBox &p = sweep_[i], &q = sweep_[j];
            if (q.min.y > p.max.y || p.min.y > q.max.y) continue;
            if (&p.area->object() == &q.area->object()) continue;
            if (!overlap(p, q)) continue;
            const uint64_t lo = std::min(p.rank, q.rank), hi = std::max(p.rank, q.rank);
            hitRanks_.push_back(lo << 32 | hi);
        }
    std::sort(hitRanks_.begin(), hitRanks_.end());
    hits_.clear();
    stepOverlaps_.clear();
    for (uint64_t r : hitRanks_) {
        TriggerArea* a = byRank_[r >> 32];
        TriggerArea* b = byRank_[r & 0xffffffffu];
        hits_.push_back({{a->seq_, b->seq_}, a, b});
        stepOverlaps_.push_back({a->seq_, b->seq_});
    }
    // Calls run after detection; an area whose object was destroyed or switched off in between is skipped
    // (a bullet that destroys what it hit, and itself, hits nothing else).
    size_t last = 0;  // both lists are sorted: walk the last step's pairs alongside
    for (auto& h : hits_) {
        while (last < overlaps_.size() && overlaps_[last] < h.key) ++last;
        const bool entered = last == overlaps_.size() || !(overlaps_[last] == h.key);
        SceneObject &oa = h.a->object(), &ob = h.b->object();
        const ObjectId ia = oa.id(), ib = ob.id();
        auto live = [&] { return LookUp(ia) && LookUp(ib) && takesPart(h.a) && takesPart(h.b); };
        if (entered) {
            if (!live()) continue;
            EachScript(oa, [&](Script& s) {
                if (s.enabled && live()) s.OnTriggerEnter(*h.b);
            });
            EachScript(ob, [&](Script& s) {
                if (s.enabled && live()) s.OnTriggerEnter(*h.a);
            });
        }
        if (!live()) continue;
        EachScript(oa, [&](Script& s) {
            if (s.enabled && live()) s.OnTriggerStay(*h.b);
        });
        EachScript(ob, [&](Script& s) {
            if (s.enabled && live()) s.OnTriggerStay(*h.a);
        });
    }
    overlaps_.swap(stepOverlaps_);
}

namespace {
// Front to back through one UI tree: children later in the list are drawn on top, so they are asked first.
SceneObject* HitUI(SceneObject& o, Vec2 p, Button** button, Slider** slider) {
    if (!o.activeInHierarchy()) return nullptr;
    for (size_t i = o.children().size(); i-- > 0;)
        if (SceneObject* hit = HitUI(*o.children()[i], p, button, slider)) return hit;
    if (!o.GetComponent<UIRect>()) return nullptr;
    Rect r;
    if (!CanvasRectOf(o, r) || !r.Contains(p)) return nullptr;
    auto* b = o.GetComponent<Button>();
    auto* s = o.GetComponent<Slider>();
    auto* area = o.GetComponent<PressArea>();
    auto* img = o.GetComponent<Image>();
    if ((b && b->enabled) || (s && s->enabled) || (area && area->enabled) ||
        (img && img->enabled && img->CatchesPresses())) {
        *button = b && b->enabled ? b : nullptr;
        *slider = s && s->enabled ? s : nullptr;
        if (*button || *slider || (area && area->enabled)) return &o;
        // An image that only catches the press (the icon or picture on a button) hands it to the control
        // it belongs to; with none above it, it just keeps the press from what lies behind.
        for (SceneObject* up = o.parent(); up && !up->GetComponent<Canvas>(); up = up->parent()) {
            auto* ub = up->GetComponent<Button>();
            auto* us = up->GetComponent<Slider>();
            auto* ua = up->GetComponent<PressArea>();
            if ((ub && ub->enabled) || (us && us->enabled) || (ua && ua->enabled)) {
                *button = ub && ub->enabled ? ub : nullptr;
                *slider = us && us->enabled ? us : nullptr;
                return up;
            }
        }
        return &o;
    }
    return nullptr;
}
}  // namespace

SceneObject* Engine::UITarget(Vec2 screen, Button** button, Slider** slider) {
    *button = nullptr;
    *slider = nullptr;
    const Vec2 p = CanvasScreen(backend_.ScreenSize()).ToCanvas(screen);
    auto list = canvases();
    for (size_t i = list.size(); i-- > 0;) {
        Canvas* c = list[i];
        if (!c->IsActive() || !c->object().placed_) continue;
        if (SceneObject* hit = HitUI(c->object(), p, button, slider)) return hit;
    }
    return nullptr;
}

void Engine::DragSlider(Slider& s, Vec2 screen) {
    Rect r;
    if (!CanvasRectOf(s.object(), r) || r.w <= 0) return;
    const float x = CanvasScreen(backend_.ScreenSize()).ToCanvas(screen).x;
    s.SetValue(std::clamp((x - r.x) / r.w, 0.0f, 1.0f));
}

void Engine::DispatchPresses() {
    const InputState::Pointer& pointer = input_.pointer();
    if (pointer.pressed) {
        Button* b = nullptr;
        Slider* sl = nullptr;
        if (SceneObject* ui = UITarget(pointer.pressPosition, &b, &sl)) {
            if (b && b->interactable) {
                heldButton_ = ui;
                b->held_ = true;
            } else if (sl && sl->interactable) {
                heldSlider_ = ui;
                DragSlider(*sl, pointer.pressPosition);
            }
            if (auto* area = ui->GetComponent<PressArea>(); area && area->enabled) {
                EachScript(*ui, [](Script& s) {
                    if (s.enabled) s.OnPress();
                });
            }
        } else if (Camera* cam = Camera::main()) {
            const Vec2 w = cam->ScreenToWorldPoint(pointer.pressPosition).XY();
            TriggerArea* best = nullptr;
            float bestZ = 0;
            for (auto* a : areas_) {
                if (!a->IsActive() || !a->object().placed_ || !a->ContainsPoint(w)) continue;
                const float z = a->object().position().z;
                // Nearest the camera wins (smaller z); among equals the later one, drawn on top.
                if (!best || z < bestZ || (z == bestZ && a->seq_ > best->seq_)) {
                    best = a;
                    bestZ = z;
                }
            }
            if (best) {
                EachScript(best->object(), [](Script& s) {
                    if (s.enabled) s.OnPress();
                });
            }
        }
    }
    if (heldSlider_ && pointer.held && !pointer.pressed) {
        if (auto* sl = heldSlider_->GetComponent<Slider>(); sl && sl->interactable)
            DragSlider(*sl, pointer.position);
    }
    if (heldButton_) {
        Button* b = heldButton_->GetComponent<Button>();
        Button* over = nullptr;
        Slider* sl = nullptr;
        SceneObject* under = UITarget(pointer.position, &over, &sl);
        if (b) b->held_ = pointer.held && under == heldButton_.get();
        if (pointer.released) {
            if (b) b->held_ = false;
            SceneObject* o = heldButton_.get();
            heldButton_ = {};
            if (b && under == o && b->interactable && b->IsActive() && b->onClick) {
                auto click = b->onClick;  // the operation may rebind the button
                click();
            }
        }
    }
    if (pointer.released) {
        heldButton_ = {};
        heldSlider_ = {};
    }
}

void Engine::RunFrameCalls() {
    const size_t n = scripts_.size();
    for (size_t i = 0; i < n; ++i) {
        Script* s = scripts_[i];
        if (!Usable(s)) continue;
        FirstFrameIfNeeded(*s);
        if (Usable(s)) s->OnFrame();
    }
}

void Engine::ResumeRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& r = *routines_[i];
        if (r.stopped || r.running) continue;
        SceneObject* o = LookUp(r.owner);
        if (!o || !o->shownState_) {
            FreeRoutine(r);
            continue;
        }
        const auto& p = r.handle.promise();
        if (time_.frame > p.suspendedFrame && time_.time + kWaitSlack >= p.resumeAt) ResumeOne(r);
    }
    std::erase_if(routines_, [](auto& r) { return r->stopped && !r->running; });
}

void Engine::AdvanceTweensAndAnimators() {
    const float dt = time_.deltaTime;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->cancelled) continue;
        SceneObject* o = LookUp(t->target);
        if (!o) {
            t->cancelled = true;
            continue;
        }
        t->elapsed += dt;
        const double active = t->elapsed - t->delay;  // seconds since the delay ended
        if (active + kWaitSlack < 0) continue;
        if (!t->started) {
            t->started = true;
            if (t->kind != Tween::Kind::Color) t->from = o->position();
        }
        const float k = t->duration <= 0 || active + kWaitSlack >= t->duration
                            ? 1.0f
                            : std::max(0.0f, static_cast<float>(active / t->duration));
        const float e = k >= 1.0f ? 1.0f : Evaluate(t->ease, k);
        switch (t->kind) {
            case Tween::Kind::MoveX: {
                Vec3 p = o->position();
                p.x = Lerp(t->from.x, t->to.x, e);
                o->SetPosition(p);
                break;
            }
            case Tween::Kind::MoveY: {
                Vec3 p = o->position();
                p.y = Lerp(t->from.y, t->to.y, e);
                o->SetPosition(p);
                break;
            }
            case Tween::Kind::Move:
                o->SetPosition(Lerp(t->from, t->to, e));
                break;
            case Tween::Kind::Color:
                if (t->image) t->image->color = Lerp(t->fromColor, t->toColor, e);
                break;
        }
        if (k >= 1.0f) {
            t->cancelled = true;
            if (t->onComplete) {
                auto done = std::move(t->onComplete);
                done();
            }
        }
    }
    std::erase_if(tweens_, [](auto& t) { return t->cancelled; });

    const size_t m = animators_.size();
    for (size_t i = 0; i < m; ++i) {
        Animator* a = animators_[i];
        if (a->IsActive() && a->object().placed_) a->Advance(dt);
    }
}

void Engine::EndFrame() {
    Sweep();
    if (!loadRequest_.empty()) {
        const std::string name = std::move(loadRequest_);
        loadRequest_.clear();
        DoLoad(name);
    }
    if (prefs_.Changed()) prefs_.Save();
}

}  // namespace fm
