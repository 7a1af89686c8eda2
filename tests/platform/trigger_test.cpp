// Physics steps on game time, trigger areas and the overlap query.
#include "platform/trigger.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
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

// ---- kinds: which areas meet

TEST(Triggers, OnlyAreasOfKindsThatMeetBothWaysReportEachOther) {
    struct Case {
        const char* name;
        uint32_t categoryA, maskA, categoryB, maskB;
        bool meet;
    };
    const Case cases[] = {
        {"defaults", 1, ~0u, 1, ~0u, true},
        {"each meets the other's kind", 2, 4, 4, 2, true},
        {"one side only", 2, 4, 4, 8, false},
        {"neither", 2, 8, 4, 8, false},
        {"one meets nothing", 2, 0, 4, ~0u, false},
        {"one is of no kind", 0, ~0u, 4, ~0u, false},
        {"two kinds shared: one call, not two", 2 | 8, 4 | 16, 4 | 16, 2 | 8, true},
        {"of several kinds, met through one", 2 | 8, 4, 4, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Pass p = MakePass(w, Shape::Box, Shape::Circle, 1);
        auto* a = p.mover->object().GetComponent<TriggerArea>();
        auto* b = p.target->object().GetComponent<TriggerArea>();
        a->category = c.categoryA;
        a->mask = c.maskA;
        b->category = c.categoryB;
        b->mask = c.maskB;
        w.Frames(90);
        EXPECT_EQ(p.mover->enters, (c.meet ? std::vector<int>{16, 48} : std::vector<int>{}));
        EXPECT_EQ(p.mover->stays, c.meet ? 34 : 0);
        EXPECT_EQ(p.target->stays, c.meet ? 34 : 0);
    }
}

TEST(Triggers, AKindThatStopsMeetingLeavesTheOverlapAndEntersAgainWhenItMeetsAgain) {
    World w;
    Pass p = MakePass(w, Shape::Box, Shape::Box, 1);
    auto* a = p.mover->object().GetComponent<TriggerArea>();
    w.Frames(20);  // overlapping since step 16
    a->mask = 0;
    w.Frames(5);
    a->mask = ~0u;
    w.Frames(1);
    EXPECT_EQ(p.mover->enters, (std::vector<int>{16, 26}));
    EXPECT_EQ(p.mover->stays, 5 + 1);
}

// Every call of a step, in the order made: who heard it, about whom, enter or stay.
struct Call {
    int receiver, other;
    bool enter;
    bool operator==(const Call&) const = default;
    friend void PrintTo(const Call& c, std::ostream* out) {
        *out << (c.enter ? "enter " : "stay ") << c.receiver << "<-" << c.other;
    }
};
std::vector<Call>& Log() {
    static std::vector<Call> log;
    return log;
}
std::map<const TriggerArea*, int>& AreaIds() {
    static std::map<const TriggerArea*, int> ids;
    return ids;
}

// Wanders about a small field, now and then jumping across it, so the sweep's order changes by a little
// in most steps and by much in some; all of them jump when told to scatter.
class Wanderer : public Script {
  public:
    static inline bool scatter = false;
    int id = 0;
    Vec2 velocity;
    uint32_t seed = 1;
    float Next() {  // 0..1
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    void OnStep() override {
        Vec3 p = object().position();
        if (scatter || Next() < 0.03f) {
            p.x = Next() * 12.0f - 6.0f;
        } else {
            p.x += velocity.x;
            p.y += velocity.y;
            if (p.x < -6 || p.x > 6) velocity.x = -velocity.x;
            if (p.y < -3 || p.y > 3) velocity.y = -velocity.y;
        }
        object().SetPosition(p);
    }
    void OnTriggerEnter(TriggerArea& other) override { Log().push_back({id, AreaIds()[&other], true}); }
    void OnTriggerStay(TriggerArea& other) override { Log().push_back({id, AreaIds()[&other], false}); }
};

// The calls every pair of areas would give, worked out pair by pair: for each pair that overlaps and
// meets, by registration order, the enters of a new overlap and then the stays, the earlier area's object
// first.
std::vector<Call> EveryPair(const std::vector<TriggerArea*>& areas, std::set<std::pair<int, int>>& last) {
    std::vector<Call> calls;
    std::set<std::pair<int, int>> now;
    auto takesPart = [](const TriggerArea* a) {
        return a->enabled && a->object().activeInHierarchy() && !a->object().destroyRequested();
    };
    auto meet = [](const TriggerArea* a, const TriggerArea* b) {
        return (a->category & b->mask) != 0 && (b->category & a->mask) != 0;
    };
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j) {
            const TriggerArea *a = areas[i], *b = areas[j];
            if (!takesPart(a) || !takesPart(b) || &a->object() == &b->object() || !meet(a, b) ||
                !a->Overlaps(*b))
                continue;
            const int ia = AreaIds()[a], ib = AreaIds()[b];
            const int oa = a->object().GetComponent<Wanderer>()->id,
                      ob = b->object().GetComponent<Wanderer>()->id;
            now.insert({ia, ib});
            if (!last.count({ia, ib})) calls.insert(calls.end(), {{oa, ib, true}, {ob, ia, true}});
            calls.insert(calls.end(), {{oa, ib, false}, {ob, ia, false}});
        }
    last = now;
    return calls;
}

TEST(Triggers, TheSweepGivesTheCallsOfEveryPairInTheSameOrder) {
    Log().clear();
    AreaIds().clear();
    World w;
    w.backend.frameSeconds = 0.02;    // one step a frame
    std::vector<TriggerArea*> areas;  // in registration order
    std::vector<Wanderer*> wanderers;
    // Kinds of one and of two bits, some meeting all, some one other kind, a few meeting nothing.
    const std::pair<uint32_t, uint32_t> kinds[] = {{1, ~0u}, {2, 4}, {4, 2 | 4}, {2 | 8, 8}, {8, 2}, {16, 0}};
    auto add = [&](int i) {
        SceneObject& o = w.engine.CreateObject("W" + std::to_string(i));
        auto& wander = o.AddComponent<Wanderer>();
        wander.id = i;
        wander.seed = static_cast<uint32_t>(i) * 7919u + 13u;
        o.SetPosition({wander.Next() * 12 - 6, wander.Next() * 6 - 3, 0});
        wander.velocity = {(wander.Next() - 0.5f) * 0.3f, (wander.Next() - 0.5f) * 0.2f};
        o.SetLocalScale({0.5f + wander.Next(), 0.5f + wander.Next(), 1});
        const int areasHere = i % 9 == 0 ? 2 : 1;  // now and then two areas on one object: never a pair
        for (int k = 0; k < areasHere; ++k) {
            TriggerArea* a;
            if ((i + k) % 3 == 0)
                a = &o.AddComponent<CircleArea>();
            else
                a = &o.AddComponent<BoxArea>();
            a->offset = {0.2f * static_cast<float>(k), 0};
            const auto& [category, mask] = kinds[static_cast<size_t>(i + k) % std::size(kinds)];
            a->category = category;
            a->mask = mask;
            AreaIds()[a] = static_cast<int>(areas.size());
            areas.push_back(a);
        }
        wanderers.push_back(&wander);
    };
    for (int i = 0; i < 60; ++i) add(i);
    std::set<std::pair<int, int>> last;
    size_t calls = 0;
    for (int step = 1; step <= 150; ++step) {
        SCOPED_TRACE(step);
        // Areas and objects come and go: switched off and on, hidden and shown, destroyed, new ones made.
        if (step % 7 == 0) areas[static_cast<size_t>(step) % areas.size()]->enabled ^= true;
        if (step % 11 == 0) {
            SceneObject& o = wanderers[static_cast<size_t>(step * 3) % wanderers.size()]->object();
            o.SetActive(!o.activeSelf());
        }
        if (step % 25 == 0) {
            Wanderer* gone = wanderers[static_cast<size_t>(step) % wanderers.size()];
            Destroy(gone->object());  // out of this step, gone at its end
            std::erase_if(areas, [&](TriggerArea* a) { return &a->object() == &gone->object(); });
            std::erase(wanderers, gone);
            add(100 + step);
        }
        Wanderer::scatter = step % 40 == 0;
        w.Frames(1);
        std::vector<Call> expected = EveryPair(areas, last);
        ASSERT_EQ(Log(), expected);
        calls += Log().size();
        Log().clear();
    }
    Wanderer::scatter = false;
    EXPECT_GT(calls, 1000u) << "the field is crowded enough to test anything";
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
