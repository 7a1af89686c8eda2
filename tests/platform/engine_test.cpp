// The frame loop on the headless back end: the order of the phases, the first calls of new objects,
// shown/hidden calls, destruction at the end of the frame, scene loads and repeatable runs.
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/internal/engine_parts.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/report.h"
#include "platform/trigger.h"
#include "world.h"

namespace fm {
namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
void Note(std::string s) {
    Log().push_back(std::move(s));
}

// Calls each probe received, by the name of its object.
std::map<std::string, std::vector<std::string>>& Calls() {
    static std::map<std::string, std::vector<std::string>> calls;
    return calls;
}

class Probe : public Script {
  public:
    void OnCreated() override { Add("created"); }
    void OnShown() override { Add("shown"); }
    void OnHidden() override { Add("hidden"); }
    void OnFirstFrame() override { Add("first"); }
    void OnFrame() override { Add("frame"); }
    void OnStep() override { Add("step"); }

  private:
    void Add(const char* call) { Calls()[object().name].push_back(call); }
};

// A back end whose Render can be watched and whose frames can be any length.
class TestBackend : public HeadlessBackend {
  public:
    double frameSeconds = 1.0 / 60.0;
    std::function<void()> onRender;
    double FrameSeconds() override { return frameSeconds; }
    void Render(Engine&) override {
        if (onRender) onRender();
    }
};

struct World : BasicWorld<TestBackend> {
    World() {
        Log().clear();
        Calls().clear();
    }
};

// ---- the order of the phases

class PhaseRecorder : public Script {
  public:
    void OnCreated() override {
        Expose("Mark", [] { Note("animator event"); });
    }
    void OnFirstFrame() override { Note("first frame"); }
    void OnStep() override { Note("step"); }
    void OnTriggerEnter(TriggerArea&) override { Note("trigger enter"); }
    void OnPress() override { Note("press"); }
    void OnFrame() override {
        Note("frame");
        Destroy(object());
    }
    void OnHidden() override { Note("hidden"); }
    Routine Resume() {
        co_await NextFrame();
        Note("routine");
    }
};

// Sets up, in frame 1, an object whose every call falls in frame 2.
class PhaseSetup : public Script {
  public:
    Ref<PhaseRecorder> recorder;
    void OnFrame() override {
        if (Time::frameCount() != 1) return;
        Engine& e = Engine::Current();
        SceneObject& o = e.CreateObject("Recorder");
        o.AddComponent<BoxArea>();
        auto& rec = o.AddComponent<PhaseRecorder>();
        recorder = &rec;
        rec.StartRoutine("resume", rec.Resume());
        auto clip = std::make_shared<AnimClip>();
        clip->events.push_back({0.02f, "Mark"});
        auto& anim = o.AddComponent<Animator>();
        anim.states["run"] = clip;
        anim.defaultState = "run";
        SceneObject& other = e.CreateObject("Other");
        other.SetPosition({0.8f, 0, 0});
        other.AddComponent<BoxArea>();
        SceneObject& mover = e.CreateObject("Mover");
        Tweens::MoveX(mover, 1.0f, 0.01f).OnComplete([] { Note("tween complete"); });
    }
};

// Renderers are listed as they are added, each with its kind, and leave the list with their object.
TEST(RenderList, RenderersJoinWithTheirKindAndLeaveWithTheirObject) {
    World w;
    SceneObject& a = w.engine.CreateObject("a");
    SceneObject& b = w.engine.CreateObject("b", &a);
    a.AddComponent<Script>();
    const Renderer* line = &b.AddComponent<LineRenderer>();
    const Renderer* sprite = &a.AddComponent<SpriteRenderer>();
    const Renderer* text = &b.AddComponent<WorldText>();
    const std::vector<Renderer*>& list = Parts().renderers;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], line);
    EXPECT_EQ(list[1], sprite);
    EXPECT_EQ(list[2], text);
    EXPECT_EQ(line->kind(), RenderKind::Line);
    EXPECT_EQ(sprite->kind(), RenderKind::Sprite);
    EXPECT_EQ(text->kind(), RenderKind::Text);
    Destroy(b);
    EXPECT_EQ(list.size(), 3u) << "until the end of the frame";
    w.Frames(1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], sprite);
}

TEST(FramePhases, RunInTheirOrderWithinOneFrame) {
    World w;
    w.engine.RegisterScene("S", [] {
        auto& cam = Engine::Current().CreateObject("Camera");
        cam.AddComponent<Camera>();
        Engine::Current().CreateObject("Setup").AddComponent<PhaseSetup>();
    });
    ASSERT_TRUE(w.engine.StartIn("S"));
    w.Frames(1);
    EXPECT_TRUE(Log().empty());
    auto* setup = w.engine.FindByName("Setup")->GetComponent<PhaseSetup>();
    Ref<PhaseRecorder> rec = setup->recorder;
    w.backend.onRender = [rec] { Note(rec ? "render, recorder still there" : "render, recorder gone"); };
    w.backend.PointerDown({960, 540});  // world (0, 0): on the recorder, not on the other area
    w.Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"first frame", "step", "trigger enter", "press", "frame",
                                               "routine", "tween complete", "animator event",
                                               "render, recorder still there", "hidden"}));
    EXPECT_FALSE(rec);
}

// ---- first calls of objects made at any point of a frame

enum class Site { Builder, FirstFrame, Step, Frame, Routine, Trigger, HiddenShownInFrame, HiddenShownInStep };

class Spawner : public Script {
  public:
    Site site = Site::Builder;
    void OnFirstFrame() override {
        if (site == Site::FirstFrame) Spawn();
    }
    void OnStep() override {
        if (site == Site::Step) Spawn();
        if (site == Site::HiddenShownInStep) Reveal();
    }
    void OnFrame() override {
        if (site == Site::Frame) Spawn();
        if (site == Site::Routine && Time::frameCount() == 1) StartRoutine("spawn", SpawnLater());
        if (site == Site::HiddenShownInFrame) Reveal();
    }
    void OnTriggerEnter(TriggerArea&) override {
        if (site == Site::Trigger) Spawn();
    }
    Routine SpawnLater() {
        co_await Wait(0.05f);
        Spawn();
    }
    void Reveal() {
        if (!hidden_) {
            SceneObject& o = Engine::Current().CreateObject("Probe");
            o.SetActive(false);
            o.AddComponent<Probe>();
            hidden_ = &o;
        } else if (Time::frameCount() >= 3 && !hidden_->activeSelf()) {
            hidden_->SetActive(true);
        }
    }
    void Spawn() {
        if (done_) return;
        done_ = true;
        Engine::Current().CreateObject("Probe").AddComponent<Probe>();
    }

  private:
    bool done_ = false;
    SceneObject* hidden_ = nullptr;
};

TEST(FirstFrameCall, ComesBeforeTheFirstFrameAndStepCallWhereverTheObjectWasMade) {
    const std::pair<Site, const char*> cases[] = {
        {Site::Builder, "scene builder"},
        {Site::FirstFrame, "first-frame call"},
        {Site::Step, "physics step"},
        {Site::Frame, "per-frame call"},
        {Site::Routine, "routine"},
        {Site::Trigger, "trigger call"},
        {Site::HiddenShownInFrame, "hidden, shown in a per-frame call"},
        {Site::HiddenShownInStep, "hidden, shown in a step"},
    };
    for (auto [site, label] : cases) {
        SCOPED_TRACE(label);
        World w;
        w.engine.RegisterScene("S", [site] {
            Engine& e = Engine::Current();
            auto& s = e.CreateObject("Spawner").AddComponent<Spawner>();
            s.site = site;
            s.object().AddComponent<BoxArea>();
            e.CreateObject("Touch").AddComponent<BoxArea>();
            if (site == Site::Builder) e.CreateObject("Probe").AddComponent<Probe>();
        });
        ASSERT_TRUE(w.engine.StartIn("S"));
        w.Frames(12);
        const auto& calls = Calls()["Probe"];
        std::vector<std::string> game;  // the calls of the frame loop, lifecycle calls left out
        for (auto& c : calls)
            if (c == "first" || c == "frame" || c == "step") game.push_back(c);
        ASSERT_FALSE(game.empty());
        EXPECT_EQ(game.front(), "first");
        EXPECT_EQ(std::count(game.begin(), game.end(), "first"), 1);
        EXPECT_NE(std::find(game.begin(), game.end(), "frame"), game.end());
        EXPECT_NE(std::find(game.begin(), game.end(), "step"), game.end());
    }
}

// ---- created / shown / hidden

TEST(LifecycleCalls, CreatedOnceShownOnEachActivationHiddenOnEachDeactivationAndOnDestroy) {
    World w;
    Engine& e = w.engine;
    SceneObject& parent = e.CreateObject("Parent");
    SceneObject& o = e.CreateObject("O", &parent);
    o.AddComponent<Probe>();
    const auto& calls = Calls()["O"];
    EXPECT_EQ(calls, (std::vector<std::string>{"created", "shown"}));
    o.SetActive(false);
    o.SetActive(true);
    parent.SetActive(false);
    o.SetActive(false);  // already hidden through the parent: no call
    o.SetActive(true);
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"created", "shown", "hidden", "shown", "hidden", "shown"}));
    e.Destroy(parent);
    EXPECT_EQ(calls.size(), 6u) << "nothing happens before the end of the frame";
    w.Frames(1);
    std::vector<std::string> tail(calls.end() - 3, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"first", "frame", "hidden"}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "created"), 1);
}

TEST(LifecycleCalls, ObjectsMadeHiddenGetNothingUntilShownAndHiddenOnesGetNoLastHide) {
    World w;
    Engine& e = w.engine;
    SceneObject& parent = e.CreateObject("Parent");
    parent.SetActive(false);
    SceneObject& under = e.CreateObject("Under", &parent);
    under.AddComponent<Probe>();
    SceneObject& self = e.CreateObject("Self");
    self.SetActive(false);
    self.AddComponent<Probe>();
    w.Frames(3);
    EXPECT_TRUE(Calls()["Under"].empty());
    EXPECT_TRUE(Calls()["Self"].empty());
    parent.SetActive(true);
    self.SetActive(true);
    EXPECT_EQ(Calls()["Under"], (std::vector<std::string>{"created", "shown"}));
    EXPECT_EQ(Calls()["Self"], (std::vector<std::string>{"created", "shown"}));
    self.SetActive(false);
    e.Destroy(self);
    w.Frames(1);
    EXPECT_EQ(Calls()["Self"], (std::vector<std::string>{"created", "shown", "hidden"}));
}

// A script that adds another script while it is being created.
class AddsProbe : public Script {
  public:
    void OnCreated() override { object().AddComponent<Probe>(); }
};

TEST(LifecycleCalls, AScriptAddedDuringOnCreatedIsCreatedAndShownOnce) {
    World w;
    w.engine.CreateObject("Now").AddComponent<AddsProbe>();  // outside a builder
    w.engine.Build([] { Engine::Current().CreateObject("Built").AddComponent<AddsProbe>(); });
    for (const char* name : {"Now", "Built"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Calls()[name], (std::vector<std::string>{"created", "shown"}));
    }
}

// Reports what its builder had set by the time OnCreated ran.
class Unit : public Script {
  public:
    int health = 0;
    void OnCreated() override {
        std::string seen = "health " + std::to_string(health);
        if (object().Find("Gun")) seen += ", gun";
        if (object().position().x == 4.0f) seen += ", at 4";
        Note(seen);
    }
};

Template UnitTemplate() {
    return {[]() -> SceneObject& {
        Engine& e = Engine::Current();
        SceneObject& o = e.CreateObject("Unit");
        o.AddComponent<Unit>().health = 7;  // set after AddComponent: OnCreated must still see it
        e.CreateObject("Gun", &o);
        return o;
    }};
}

class UnitSpawner : public Script {
  public:
    void OnFrame() override {
        if (Time::frameCount() == 1) Instantiate(UnitTemplate(), Vec3{4, 0, 0});
    }
};

TEST(LifecycleCalls, BuildersSetEveryFieldBeforeOnCreated) {
    World w;
    w.engine.RegisterScene("S", [] {
        Engine& e = Engine::Current();
        SceneObject& o = e.CreateObject("Unit");
        o.AddComponent<Unit>().health = 3;
        e.CreateObject("Gun", &o);
        o.SetPosition({4, 0, 0});
        e.CreateObject("Spawner").AddComponent<UnitSpawner>();
    });
    ASSERT_TRUE(w.engine.StartIn("S"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"health 3, gun, at 4"})) << "scene builder";
    Log().clear();
    w.engine.Instantiate(UnitTemplate(), Vec3{4, 0, 0});
    EXPECT_EQ(Log(), (std::vector<std::string>{"health 7, gun, at 4"})) << "template from outside the frame";
    Log().clear();
    w.Frames(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"health 7, gun, at 4"})) << "template from a per-frame call";
}

// ---- destruction

class DestroysInFrame : public Script {
  public:
    Ref<SceneObject> victim;
    bool seenAfterDestroy = false;
    void OnFrame() override {
        if (Time::frameCount() != 2 || !victim) return;
        Destroy(*victim);
        seenAfterDestroy = victim && Engine::Current().FindByName(victim->name) == victim.get();
    }
};

TEST(Destroy, TakesEffectAtTheEndOfTheFrameWithItsChildren) {
    World w;
    Engine& e = w.engine;
    SceneObject& parent = e.CreateObject("Parent");
    SceneObject& child = e.CreateObject("Child", &parent);
    SceneObject& grandchild = e.CreateObject("Grandchild", &child);
    SceneObject& keeper = e.CreateObject("Keeper");
    auto& killer = keeper.AddComponent<DestroysInFrame>();
    killer.victim = parent;
    Ref<SceneObject> rp = parent, rc = child, rg = grandchild;
    Ref<DestroysInFrame> rk = killer;
    w.Frames(1);
    EXPECT_TRUE(rp && rc && rg);
    w.Frames(1);
    EXPECT_TRUE(killer.seenAfterDestroy) << "the object exists until the end of its frame";
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rg);
    EXPECT_TRUE(rk);
    EXPECT_EQ(e.FindByName("Child"), nullptr);
    EXPECT_EQ(e.objectCount(), 1u);
}

TEST(Destroy, ChildrenAddedToADestroyedParentInTheSameFrameGoWithIt) {
    World w;
    Engine& e = w.engine;
    SceneObject& parent = e.CreateObject("Parent");
    SceneObject& other = e.CreateObject("Other");
    e.Destroy(parent);
    Ref<SceneObject> made = e.CreateObject("Made", &parent);
    other.SetParent(&parent);
    Ref<SceneObject> moved = other;
    w.Frames(1);
    EXPECT_FALSE(made);
    EXPECT_FALSE(moved);
    EXPECT_EQ(e.objectCount(), 0u);
}

TEST(Destroy, AReusedSlotNeverRevivesAnOldHandle) {
    World w;
    Engine& e = w.engine;
    SceneObject& old = e.CreateObject("Old");
    Ref<SceneObject> ref = old;
    auto& probe = old.AddComponent<Probe>();
    Ref<Probe> probeRef = probe;
    const uint32_t slot = old.id().index;
    e.Destroy(old);
    w.Frames(1);
    SceneObject& fresh = e.CreateObject("Fresh");
    fresh.AddComponent<Probe>();
    ASSERT_EQ(fresh.id().index, slot) << "the freed slot is taken again";
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(ref == &fresh);
}

// ---- scenes

class Survivor : public Script {
  public:
    void OnCreated() override { object().SurviveSceneLoads(); }
};

TEST(Scenes, LoadingReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    World w;
    Engine& e = w.engine;
    e.RegisterScene("A", [] {
        Engine& en = Engine::Current();
        en.CreateObject("InA");
        SceneObject& keep = en.CreateObject("Keep");
        keep.AddComponent<Survivor>();
        en.CreateObject("KeepChild", &keep);
    });
    e.RegisterScene("B", [] { Engine::Current().CreateObject("InB"); });
    ASSERT_TRUE(e.StartIn("A"));
    Ref<SceneObject> inA = e.FindByName("InA"), keep = e.FindByName("Keep"),
                     keepChild = e.FindByName("KeepChild");
    std::string atRender;
    w.backend.onRender = [&] { atRender = e.sceneName() + (e.FindByName("InA") ? " with InA" : ""); };
    EXPECT_TRUE(e.LoadScene("B"));
    w.Frames(1);
    EXPECT_EQ(atRender, "A with InA") << "the old scene lasts the whole frame";
    EXPECT_EQ(e.sceneName(), "B");
    EXPECT_FALSE(inA);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(keepChild);
    EXPECT_NE(e.FindByName("InB"), nullptr);
}

TEST(Scenes, AnUnregisteredNameIsAnErrorAndChangesNothing) {
    World w;
    Engine& e = w.engine;
    e.RegisterScene("A", [] { Engine::Current().CreateObject("InA"); });
    ReportCapture reports;
    EXPECT_FALSE(e.StartIn("Nowhere"));
    ASSERT_TRUE(e.StartIn("A"));
    EXPECT_FALSE(e.LoadScene("Nowhere"));
    EXPECT_FALSE(LoadScene("Nowhere"));
    w.Frames(2);
    EXPECT_EQ(reports.entries().size(), 3u) << reports.text();
    EXPECT_TRUE(reports.Has("\"Nowhere\""));
    EXPECT_EQ(e.sceneName(), "A");
    EXPECT_NE(e.FindByName("InA"), nullptr);
}

class StepCounter : public Script {
  public:
    int steps = 0;
    void OnStep() override { ++steps; }
};

TEST(Scenes, ALoadDropsThePhysicsBacklog) {
    World w;
    Engine& e = w.engine;
    w.backend.frameSeconds = 0.03;  // one step a frame and 0.01 s left over each time
    e.RegisterScene("A", [] {});
    e.RegisterScene("B", [] { Engine::Current().CreateObject("Counter").AddComponent<StepCounter>(); });
    ASSERT_TRUE(e.StartIn("A"));
    w.Frames(1);  // time 0.03, steps up to 0.02: 0.01 behind
    e.LoadScene("B");
    w.Frames(1);  // time 0.06; the load at its end resets the fixed clock to 0.06
    auto* counter = e.FindByName("Counter")->GetComponent<StepCounter>();
    w.Frames(1);  // time 0.09: one step (0.08); with the old backlog it would be two (0.06, 0.08)
    EXPECT_EQ(counter->steps, 1);
}

// ---- one seed, one run

int wanderers = 0;  // names of the wanderers made so far in this run

class Wanderer : public Script {
  public:
    void OnStep() override {
        Vec3 p = object().position();
        p.x += Random::Range(-0.3f, 0.3f);
        p.y += Random::Range(-0.3f, 0.3f);
        object().SetPosition(p);
    }
    void OnFrame() override {
        if (wanderers < 24 && Random::Range(0, 40) == 0)
            Instantiate(Wanderers(), Vec3{Random::Range(-2.0f, 2.0f), 0, 0});
    }
    void OnTriggerEnter(TriggerArea& other) override {
        Note(object().name + " meets " + other.object().name + " at " + std::to_string(Time::frameCount()));
    }
    static Template Wanderers() {
        return {[]() -> SceneObject& {
            SceneObject& o = Engine::Current().CreateObject("W" + std::to_string(wanderers++));
            o.AddComponent<Wanderer>();
            o.AddComponent<CircleArea>().radius = Random::Range(0.2f, 0.6f);
            return o;
        }};
    }
};

std::vector<std::string> RunWithSeed(uint64_t seed) {
    World w;
    Random::Seed(seed);
    wanderers = 0;
    w.engine.RegisterScene("S", [] {
        for (int i = 0; i < 6; ++i)
            Instantiate(Wanderer::Wanderers(), Vec3{Random::Range(-3.0f, 3.0f), 0, 0});
    });
    w.engine.StartIn("S");
    w.Frames(300);
    for (auto* o : w.engine.AllObjects())
        Note(o->name + " ends at " + std::to_string(o->position().x) + "," + std::to_string(o->position().y));
    return Log();
}

TEST(Determinism, OneSeedGivesTheSameRunTwice) {
    const auto first = RunWithSeed(42);
    const auto second = RunWithSeed(42);
    EXPECT_GT(first.size(), 20u) << "the run should have some meetings to compare";
    EXPECT_EQ(first, second);
    EXPECT_NE(first, RunWithSeed(43));
}

}  // namespace
}  // namespace fm
