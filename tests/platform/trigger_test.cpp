// Physics steps on game time, trigger areas and the overlap query.
#include "platform/trigger.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "world.h"

namespace fm {
namespace {

class TestBackend : public HeadlessBackend {
  public:
    double frameSeconds = 1.0 / 60.0;
    double FrameSeconds() override { return frameSeconds; }
};

using World = BasicWorld<TestBackend>;

class StepRecorder : public Script {
  public:
    int steps = 0;
    std::vector<int> perFrame;  // steps of each frame
    std::vector<float> times, deltas;
    void OnStep() override {
        ++steps;
        ++inFrame_;
        times.push_back(Time::time());
        deltas.push_back(Time::deltaTime());
    }
    void OnFrame() override {
        perFrame.push_back(inFrame_);
        inFrame_ = 0;
    }

  private:
    int inFrame_ = 0;
};

// ---- steps

TEST(PhysicsSteps, FollowGameTime) {
    const std::pair<float, int> cases[] = {{1.0f, 50}, {0.5f, 25}, {2.0f, 100}, {0.0f, 0}};
    for (auto [scale, steps] : cases) {
        SCOPED_TRACE(scale);
        World w;
        auto& rec = w.engine.CreateObject("R").AddComponent<StepRecorder>();
        Time::SetTimeScale(scale);
        w.Frames(60);  // one second at 60 frames a second
        EXPECT_EQ(rec.steps, steps);
        for (size_t i = 0; i < rec.times.size(); ++i) {
            EXPECT_NEAR(rec.times[i], 0.02f * static_cast<float>(i + 1), 1e-5f)
                << "time reads the fixed clock";
            EXPECT_FLOAT_EQ(rec.deltas[i], 0.02f) << "every step is one fixed step of game time";
        }
    }
}

TEST(PhysicsSteps, NoBurstWhenTheScaleReturnsAfterALongPause) {
    World w;
    auto& rec = w.engine.CreateObject("R").AddComponent<StepRecorder>();
    w.Frames(30);
    Time::SetTimeScale(0);
    w.Frames(3000);
    const int before = rec.steps;
    Time::SetTimeScale(1);
    w.Frames(1);
    EXPECT_LE(rec.steps - before, 1);
    w.Frames(59);
    EXPECT_EQ(rec.steps - before, 50);
}

TEST(PhysicsSteps, AtMostEightAFrameAndTheBacklogBeyondIsDropped) {
    World w;
    w.backend.frameSeconds = 5.0;  // a long stall: the frame counts as 0.1 s
    auto& rec = w.engine.CreateObject("R").AddComponent<StepRecorder>();
    w.Frames(3);
    EXPECT_EQ(rec.perFrame, (std::vector<int>{5, 5, 5}));
    EXPECT_FLOAT_EQ(Time::frameDuration(), 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);

    rec.perFrame.clear();
    Time::SetTimeScale(3);  // 15 steps due each frame
    w.Frames(3);
    EXPECT_EQ(rec.perFrame, (std::vector<int>{8, 8, 8}));
    rec.perFrame.clear();
    Time::SetTimeScale(1);
    w.Frames(2);
    EXPECT_EQ(rec.perFrame, (std::vector<int>{5, 5})) << "the dropped backlog does not come back";

    // Under the cap a part-step left over is kept: 7.5 steps a frame alternate 7 and 8.
    rec.perFrame.clear();
    Time::SetTimeScale(1.5f);
    w.Frames(10);
    int sum = 0;
    for (int n : rec.perFrame) {
        EXPECT_TRUE(n == 7 || n == 8) << n;
        sum += n;
    }
    EXPECT_EQ(sum, 75);
}

// ---- triggers

enum class Shape { Box, Circle };

void AddArea(SceneObject& o, Shape s) {
    if (s == Shape::Box)
        o.AddComponent<BoxArea>().size = {1, 1};
    else
        o.AddComponent<CircleArea>().radius = 0.5f;
}

class Contacts : public Script {
  public:
    std::vector<int> enters;  // steps at which an overlap began
    int stays = 0;
    int step = 0;
    void OnStep() override { ++step; }
    void OnTriggerEnter(TriggerArea&) override { enters.push_back(step); }
    void OnTriggerStay(TriggerArea&) override { ++stays; }
};

// Goes from x = -3 to 2 and back, 1/8 a step.
class Shuttle : public Contacts {
  public:
    void OnStep() override {
        Contacts::OnStep();
        Vec3 p = object().position();
        p.x += step <= 40 ? 0.125f : -0.125f;
        object().SetPosition(p);
    }
};

struct Pass {
    Shuttle* mover;
    Contacts* target;
};

Pass MakePass(World& w, Shape moverShape, Shape targetShape, float targetScale) {
    w.backend.frameSeconds = 0.02;  // one step a frame
    SceneObject& m = w.engine.CreateObject("Mover");
    m.SetPosition({-3, 0, 0});
    AddArea(m, moverShape);
    SceneObject& t = w.engine.CreateObject("Target");
    t.SetLocalScale({targetScale, targetScale, 1});
    AddArea(t, targetShape);
    return {&m.AddComponent<Shuttle>(), &t.AddComponent<Contacts>()};
}

TEST(Triggers, EnterOncePerOverlapStayEveryStepOfItEnterAgainAfterSeparating) {
    struct Case {
        Shape mover, target;
        float scale;
        std::vector<int> enters;
        int stays;
    };
    // Touching counts as overlapping. Scaled by 2 the target reaches half a unit further.
    const Case cases[] = {
        {Shape::Box, Shape::Box, 1, {16, 48}, 34},    {Shape::Circle, Shape::Circle, 1, {16, 48}, 34},
        {Shape::Box, Shape::Circle, 1, {16, 48}, 34}, {Shape::Circle, Shape::Box, 1, {16, 48}, 34},
        {Shape::Box, Shape::Box, 2, {12, 44}, 50},    {Shape::Circle, Shape::Circle, 2, {12, 44}, 50},
        {Shape::Circle, Shape::Box, 2, {12, 44}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mover " << int(c.mover) << " target " << int(c.target) << " scale " << c.scale);
        World w;
        Pass p = MakePass(w, c.mover, c.target, c.scale);
        w.Frames(90);
        EXPECT_EQ(p.mover->enters, c.enters);
        EXPECT_EQ(p.mover->stays, c.stays);
        EXPECT_EQ(p.target->enters, c.enters) << "both sides hear it";
        EXPECT_EQ(p.target->stays, c.stays);
    }
}

TEST(Triggers, DisabledAreasAndHiddenObjectsDoNotReport) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden object" : "disabled area");
        World w;
        Pass p = MakePass(w, Shape::Box, Shape::Box, 1);
        auto* area = p.target->object().GetComponent<TriggerArea>();
        auto off = [&](bool o) {
            if (hide)
                p.target->object().SetActive(!o);
            else
                area->enabled = !o;
        };
        off(true);
        w.Frames(20);  // overlapping since step 16
        EXPECT_TRUE(p.mover->enters.empty());
        EXPECT_EQ(p.mover->stays, 0);
        off(false);
        w.Frames(1);
        EXPECT_EQ(p.mover->enters, (std::vector<int>{21}))
            << "switched back on while overlapping: a new enter";
        off(true);
        w.Frames(5);
        off(false);
        w.Frames(1);
        EXPECT_EQ(p.mover->enters, (std::vector<int>{21, 27}));
    }
}

// Calls heard by the objects of a test, by name (kept here: the objects are gone when it is checked).
std::map<std::string, int>& Heard() {
    static std::map<std::string, int> heard;
    return heard;
}

// Hits whatever it touches first and is used up with it, as a bullet is.
class Bullet : public Script {
  public:
    void OnTriggerEnter(TriggerArea& other) override {
        ++Heard()[object().name];
        Destroy(other.object());
        Destroy(object());
    }
};

class Target : public Script {
  public:
    void OnTriggerEnter(TriggerArea&) override { ++Heard()[object().name]; }
    void OnTriggerStay(TriggerArea&) override { ++Heard()[object().name]; }
};

TEST(Triggers, AnAreaDestroyedDuringTheStepIsSkipped) {
    Heard().clear();
    World w;
    w.backend.frameSeconds = 0.1;  // five steps in the frame: none may see the destroyed areas
    SceneObject& bullet = w.engine.CreateObject("Bullet");
    bullet.AddComponent<BoxArea>();
    bullet.AddComponent<Bullet>();
    for (const char* name : {"First", "Second"}) {
        SceneObject& t = w.engine.CreateObject(name);
        t.AddComponent<CircleArea>();
        t.AddComponent<Target>();
    }
    w.Frames(1);
    EXPECT_EQ(Heard()["Bullet"], 1) << "one bullet, one hit";
    EXPECT_EQ(Heard()["First"], 0) << "destroyed by the hit: its own calls of the pair are skipped";
    EXPECT_EQ(Heard()["Second"], 0) << "the other target overlaps only areas destroyed in this step";
    EXPECT_NE(w.engine.FindByName("Second"), nullptr) << "untouched, it stays";
}

// ---- the overlap query

TEST(OverlapQuery, FillsTheBufferUpToItsSizeAndLeavesOutTheAreaItself) {
    World w;
    SceneObject& me = w.engine.CreateObject("Me");
    auto& mine = me.AddComponent<CircleArea>();
    mine.radius = 1;
    me.AddComponent<BoxArea>();  // another area of the same object
    std::vector<TriggerArea*> near;
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = w.engine.CreateObject("Near" + std::to_string(i));
        o.SetPosition({0.2f * static_cast<float>(i), 0, 0});
        near.push_back(&o.AddComponent<BoxArea>());
    }
    SceneObject& far = w.engine.CreateObject("Far");
    far.SetPosition({5, 0, 0});
    far.AddComponent<BoxArea>();
    SceneObject& hidden = w.engine.CreateObject("Hidden");
    hidden.AddComponent<BoxArea>();
    hidden.SetActive(false);
    w.engine.CreateObject("Disabled").AddComponent<BoxArea>().enabled = false;
    SceneObject& dying = w.engine.CreateObject("Dying");
    dying.AddComponent<BoxArea>();
    Destroy(dying);  // an explosion must not hit what is already gone this frame

    std::array<TriggerArea*, 8> big{};
    ASSERT_EQ(OverlapArea(mine, AreaFilter::AcceptAll(), big), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(big[static_cast<size_t>(i)], near[static_cast<size_t>(i)]);
    std::array<TriggerArea*, 3> small{};
    EXPECT_EQ(OverlapArea(mine, AreaFilter::AcceptAll(), small), 3);
    EXPECT_EQ(OverlapArea(mine, AreaFilter::AcceptAll(), std::span<TriggerArea*>{}), 0);
    AreaFilter odd{[](const TriggerArea& a) { return a.object().position().x > 0.3f; }};
    EXPECT_EQ(OverlapArea(mine, odd, big), 3);
}

}  // namespace
}  // namespace fm
