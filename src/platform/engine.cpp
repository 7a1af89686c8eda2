#include "platform/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/internal/engine_parts.h"
#include "platform/render.h"
#include "platform/report.h"
#include "platform/trigger.h"
#include "platform/ui.h"

namespace fm {

namespace {
Engine* g_current = nullptr;
uint64_t g_serial = 0;  // never repeats in a run, so a stale handle never finds a newer object
constexpr int kMaxStepsPerFrame = 8;
constexpr double kClockSlack = 1e-9;  // sums of 1/60 s land a hair below the step they should reach

// The clock waits and `Time::time` read: the fixed clock during a step.
double WaitClock(const Engine::TimeState& t) {
    return t.inStep ? t.fixedTime : t.time;
}

using Clock = std::chrono::steady_clock;
// Seconds from `mark` to now; `mark` moves on to now.
double Since(Clock::time_point& mark) {
    const Clock::time_point now = Clock::now();
    const double s = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return s;
}
}  // namespace

EngineParts& Parts() {
    return Engine::Current().parts();
}

namespace detail {
double WaitClock() {
    return fm::WaitClock(Engine::Current().clock());
}
uint64_t WaitFrame() {
    return Engine::Current().clock().frame;
}
}  // namespace detail

// ---- Time

float Time::time() {
    return static_cast<float>(WaitClock(Engine::Current().clock()));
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

Engine::Engine(Backend& backend, PreferencesStore& prefs)
    : backend_(backend), prefs_(prefs), parts_(std::make_unique<EngineParts>()) {
    if (g_current) Fatal("engine", "a second engine was made while one runs");
    g_current = this;
    parts_->AddSlot();  // slot 0 stays empty
    Tweens::Init();
}

Engine::~Engine() {
    // Routines first (their frames may hold handles), then tweens; then every handle reads empty before
    // the objects go, so nothing a destructor does can reach a half-destroyed one.
    parts_->routines.Clear();
    parts_->tweens.Clear();
    for (auto& s : parts_->slotSerials) s = 0;
    for (auto& o : parts_->slotObjects) o.reset();
    detail::g_live = {};
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) Fatal("engine", "the engine was used before it was made");
    return *g_current;
}

bool Engine::Exists() {
    return g_current != nullptr;
}

void Engine::QueuePointer(PointerEvent e) {
    parts_->queued.pointer.push_back(e);
}
void Engine::QueueKey(KeyEvent e) {
    parts_->queued.keys.push_back(std::move(e));
}
void Engine::QueueFocus(FocusEvent e) {
    parts_->queued.focus.push_back(e);
}
const InputState& Engine::input() const {
    return parts_->input;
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
        Report("scenes", "no scene named " + Quoted(name) + " is registered; the current scene stays");
        return false;
    }
    loadRequest_ = name;
    return true;
}

bool Engine::StartIn(const std::string& name) {
    if (!HasScene(name)) {
        Report("scenes", "no scene named " + Quoted(name) + " is registered");
        return false;
    }
    DoLoad(name);
    return true;
}

void Engine::DoLoad(const std::string& name) {
    for (auto* o : parts_->order)
        if (!o->parent() && !o->survives_) Destroy(*o);
    Sweep();
    sceneName_ = name;
    Build(scenes_[name]);
    backend_.SceneLoaded(*this);
    // A load may take long on a real device: no burst of catch-up steps after it.
    time_.fixedTime = time_.time;
}

// ---- objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    EngineParts& p = *parts_;
    uint32_t index;
    if (!p.freeSlots.empty()) {
        index = p.freeSlots.back();
        p.freeSlots.pop_back();
    } else {
        index = p.AddSlot();
    }
    p.slotObjects[index].reset(new SceneObject());
    p.slotSerials[index] = ++g_serial;
    SceneObject& o = *p.slotObjects[index];
    o.id_ = {index, p.slotSerials[index]};
    o.name = std::move(name);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    p.order.push_back(&o);
    if (p.buildDepth > 0) {
        p.pending.push_back(&o);
    } else {
        o.placed_ = true;
        p.UpdateShown(o);
    }
    return o;
}

void Engine::Build(const std::function<void()>& build) {
    EngineParts& p = *parts_;
    ++p.buildDepth;
    build();
    if (--p.buildDepth > 0) return;
    auto built = std::move(p.pending);
    p.pending.clear();
    for (auto* o : built) o->placed_ = true;
    for (auto* o : built)
        if (p.LookUp(o->id())) p.UpdateShown(*o);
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
    parts_->anyDestroyed = true;
    for (auto* c : o.children_) Destroy(*c);
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto* o : parts_->order)
        if (o->tag == tag && o->placed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto* o : parts_->order)
        if (o->tag == tag && o->placed_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

SceneObject* Engine::FindShown(std::string_view name) const {
    for (auto* o : parts_->order)
        if (o->name == name && o->placed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

SceneObject* Engine::FindByName(std::string_view name) const {
    for (auto* o : parts_->order)
        if (o->name == name) return o;
    return nullptr;
}

size_t Engine::objectCount() const {
    return parts_->order.size();
}

int Engine::RoutinesOf(const SceneObject& o) const {
    return parts_->routines.CountOf(o);
}

std::vector<SceneObject*> Engine::AllObjects() const {
    return parts_->order;
}

std::vector<Canvas*> EngineParts::CanvasesInOrder() const {
    std::vector<Canvas*> v = canvases;
    std::stable_sort(v.begin(), v.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return v;
}

void EngineParts::OnComponentAdded(SceneObject& o, Component& c) {
    if (auto* s = dynamic_cast<Script*>(&c)) {
        c.isScript_ = true;
        stepScripts.push_back(s);
        frameScripts.push_back(s);
        awaitingFirstFrame.push_back(s);
        // Added to an object that is already in the frame and shown: it joins at once.
        if (o.placed_ && o.shownState_) {
            s->created_ = true;
            s->OnCreated();
            if (s->enabled && o.shownState_) s->OnShown();
        }
    }
    if (auto* a = dynamic_cast<TriggerArea*>(&c)) triggers.Add(*a);
    if (auto* cam = dynamic_cast<Camera*>(&c)) cameras.push_back(cam);
    if (auto* cv = dynamic_cast<Canvas*>(&c)) canvases.push_back(cv);
    if (auto* an = dynamic_cast<Animator*>(&c)) animators.push_back(an);
    if (auto* r = dynamic_cast<Renderer*>(&c)) renderers.push_back(r);
}

void EngineParts::OnActiveChanged(SceneObject& o) {
    UpdateShown(o);
    // The list may change under us when a call shows or hides something: walk a copy.
    auto kids = o.children_;
    for (auto* c : kids)
        if (LookUp(c->id())) OnActiveChanged(*c);
}

void EngineParts::UpdateShown(SceneObject& o) {
    if (!o.placed_) return;
    const bool now = o.activeInHierarchy();
    if (now == o.shownState_) return;
    o.shownState_ = now;
    if (now) {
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
        routines.StopAll(o);
        EachScript(o, [&](Script& s) {
            if (s.enabled) s.OnHidden();
        });
    }
}

void Engine::Sweep() {
    EngineParts& p = *parts_;
    if (!p.anyDestroyed) return;
    // A child given to a parent after the parent's Destroy goes with it (it would keep a dangling parent).
    auto doom = [](SceneObject* o) {
        for (SceneObject* a = o->parent_; a && !o->destroyRequested_; a = a->parent_)
            if (a->destroyRequested_) o->destroyRequested_ = true;
    };
    // Destroyed while shown: the scripts hear it as a last hide. Those calls may destroy or reparent more,
    // so repeat until a pass finds nothing new.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < p.order.size(); ++i) {
            SceneObject* o = p.order[i];
            doom(o);
            if (o->destroyRequested_ && o->shownState_) {
                again = true;
                o->shownState_ = false;
                p.routines.StopAll(*o);
                EngineParts::EachScript(*o, [](Script& s) {
                    if (s.enabled) s.OnHidden();
                });
            }
        }
    }
    p.anyDestroyed = false;
    auto gone = [](const Component* c) { return c->object().destroyRequested_; };
    std::erase_if(p.stepScripts, gone);
    std::erase_if(p.frameScripts, gone);
    std::erase_if(p.awaitingFirstFrame, gone);
    p.triggers.DropDestroyed();
    std::erase_if(p.cameras, gone);
    std::erase_if(p.canvases, gone);
    std::erase_if(p.animators, gone);
    std::erase_if(p.renderers, gone);
    p.routines.DropStopped();
    std::vector<SceneObject*> dead;
    std::erase_if(p.order, [&](SceneObject* o) {
        if (o->destroyRequested_) dead.push_back(o);
        return o->destroyRequested_;
    });
    for (auto* o : dead) {
        if (o->parent_ && !o->parent_->destroyRequested_) std::erase(o->parent_->children_, o);
        p.slotSerials[o->id_.index] = 0;
    }
    for (auto* o : dead) {
        const uint32_t index = o->id_.index;
        p.slotObjects[index].reset();
        p.freeSlots.push_back(index);
    }
    p.presses.ForgetGone();
    p.tweens.CancelOrphans();
    // Anything destroyed in the same sweep it was built in must not stay pending.
    std::erase_if(p.pending,
                  [&](SceneObject* o) { return std::find(dead.begin(), dead.end(), o) != dead.end(); });
}

// ---- the frame

void Engine::RunFrame() {
    times_ = {};
    phase_ = 0;
    if (profiling_) lap_ = Clock::now();
    Timed(&Engine::ReadInput);                  // 1. what the player did since the last frame
    Timed(&Engine::AdvanceTime);                // 2. scaled game time moves on
    Timed(&Engine::RunFirstFrameCalls);         // 3. scripts new to the frame get their first-frame call
    Timed(&Engine::RunPhysicsSteps);            // 4. fixed steps catch up with game time; triggers after each
    Timed(&Engine::DispatchPresses);            // 5. a pointer going down reaches the topmost thing under it
    Timed(&Engine::RunFrameCalls);              // 6. per-frame calls, in creation order
    Timed(&Engine::ResumeRoutines);             // 7. routines whose wait is over go on
    Timed(&Engine::AdvanceTweensAndAnimators);  // 8. tweens and animators on game time
    Timed(&Engine::Render);                     // 9. the picture of this frame
    Timed(&Engine::EndFrame);                   // 10. destroyed objects go; a requested scene loads; saving
    if (profiling_) profile_.Add(times_);
}

void Engine::Timed(void (Engine::*phase)()) {
    (this->*phase)();
    if (profiling_) times_.seconds[phase_++] = Since(lap_);  // the phases run in FramePhase order
}

void Engine::Render() {
    backend_.Render(*this);
}

void Engine::Run(uint64_t maxFrames) {
    while (!quit_) {
        RunFrame();
        if (maxFrames && time_.frame >= maxFrames) break;
    }
    if (prefs_.Changed()) prefs_.Save();
}

void Engine::ReadInput() {
    EngineParts& p = *parts_;
    p.events.Clear();
    backend_.Poll(p.events);
    if (p.events.quit) quit_ = true;
    if (onFrameStart) onFrameStart();
    auto append = [](auto& to, auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    append(p.events.pointer, p.queued.pointer);
    append(p.events.keys, p.queued.keys);
    append(p.events.focus, p.queued.focus);
    p.queued.Clear();
    p.input.BeginFrame();
    p.input.Apply(p.events);
}

void Engine::AdvanceTime() {
    const double frame = std::clamp(backend_.FrameSeconds(), 0.0, 0.1);
    time_.frameDuration = static_cast<float>(frame);
    time_.deltaTime = static_cast<float>(frame * time_.timeScale);
    time_.time += frame * time_.timeScale;
    time_.unscaled += frame;
    ++time_.frame;
}

void Engine::RunFirstFrameCalls() {
    // Only the scripts still waiting for theirs, in creation order (walking every script each frame
    // cost a busy scene more than its per-frame calls).
    auto& waiting = parts_->awaitingFirstFrame;
    const size_t n = waiting.size();  // scripts made during this phase wait for the next one
    for (size_t i = 0; i < n; ++i)
        if (EngineParts::Usable(*waiting[i])) EngineParts::FirstFrameIfNeeded(*waiting[i]);
    // Those that had it, here or in a step or per-frame call, leave the list.
    std::erase_if(waiting, [](const Script* s) { return EngineParts::HadFirstFrame(*s); });
}

template <class F, class Lacks>
void Engine::EachUsableScript(std::vector<Script*>& scripts, F&& call, Lacks&& lacks) {
    const size_t n = scripts.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Script* s = scripts[i];
        if (EngineParts::Usable(*s)) {
            EngineParts::FirstFrameIfNeeded(*s);
            if (EngineParts::Usable(*s)) call(*s);  // the first-frame call may have hidden it
        }
        if (!lacks(*s)) scripts[kept++] = s;
    }
    // Those made during the walk follow, in order.
    scripts.erase(scripts.begin() + static_cast<std::ptrdiff_t>(kept),
                  scripts.begin() + static_cast<std::ptrdiff_t>(n));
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
        EachUsableScript(
            parts_->stepScripts, [](Script& s) { s.OnStep(); }, EngineParts::HasNoStepCall);
        if (profiling_) {
            Clock::time_point mark = Clock::now();
            parts_->triggers.Detect();
            times_.triggerSeconds += Since(mark);
        } else {
            parts_->triggers.Detect();
        }
        time_.inStep = false;
    }
    times_.steps = steps;
}

void Engine::DispatchPresses() {
    EngineParts& p = *parts_;
    p.presses.Dispatch(p.input.pointer(), backend_.ScreenSize(), p);
}

void Engine::RunFrameCalls() {
    EachUsableScript(
        parts_->frameScripts, [](Script& s) { s.OnFrame(); }, EngineParts::HasNoFrameCall);
}

void Engine::ResumeRoutines() {
    parts_->routines.Resume(time_.frame, time_.time);
}

void Engine::AdvanceTweensAndAnimators() {
    const float dt = time_.deltaTime;
    parts_->tweens.Advance(time_.time);
    AdvanceAnimators(parts_->animators, dt);
}

void Engine::EndFrame() {
    Sweep();
    if (!loadRequest_.empty()) {
        const std::string name = std::move(loadRequest_);
        loadRequest_.clear();
        DoLoad(name);
    }
    prefs_.SaveIfDue(time_.unscaled);  // a failing disk is retried after a pause, not every frame
}

}  // namespace fm
