// Routines on the frame loop: started at once, waits on game time, next-frame waits, stopping, and
// their end with their object.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "world.h"

namespace fm {
namespace {

// Counts the coroutine frames alive, to see that ended routines are freed.
int g_alive = 0;
// Kept as a local in a routine's body, so it is destroyed with the coroutine frame, even when the
// routine is stopped in the middle of a wait. A copy would lower the count twice for one raise,
// hence the deleted copies.
struct Alive {
    Alive() { ++g_alive; }
    ~Alive() { --g_alive; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
};

class Runner : public Script {
  public:
    std::vector<uint64_t> ticks;  // frame of each pass
    bool beforeFirstWait = false;
    bool afterStop = false;

    Routine Repeat(float seconds) {
        Alive alive;
        for (;;) {
            // Recorded before the wait, so the first entry is the frame in which the routine was
            // started.
            ticks.push_back(Time::frameCount());
            co_await Wait(seconds);
        }
    }
    Routine Once(float seconds) {
        beforeFirstWait = true;
        co_await Wait(seconds);
        ticks.push_back(Time::frameCount());
    }
    Routine EveryFrame() {
        Alive alive;
        for (;;) {
            ticks.push_back(Time::frameCount());
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        Alive alive;
        co_await NextFrame();
        // The name must be the one the test starts it under. The routine is running at this point,
        // so its frame can't be freed yet; that happens at the next wait, and the last line is not
        // reached.
        StopRoutine("self");
        afterStop = true;  // the rest of this pass still runs
        co_await NextFrame();
        ticks.push_back(Time::frameCount());
    }
};

// Starts a routine from its per-frame call in a chosen frame, as game scripts do.
class StartsInFrame : public Script {
  public:
    uint64_t startFrame = 3;
    std::vector<uint64_t> resumed;
    void OnFrame() override {
        // Starts it in the middle of a frame, where a wait for the next frame could wrongly end
        // within the same one.
        if (Time::frameCount() == startFrame) StartRoutine("next", Next());
    }
    Routine Next() {
        co_await NextFrame();
        resumed.push_back(Time::frameCount());
        // A wait of no time still gives up the frame: started in frame 3, the routine resumes in 4
        // and then in 5.
        co_await Wait(0.0f);
        resumed.push_back(Time::frameCount());
    }
};

TEST(Routines, RunAtOnceToTheirFirstWait) {
    World w;
    auto& r = w.engine.CreateObject("R").AddComponent<Runner>();
    r.StartRoutine("once", r.Once(0.5f));
    EXPECT_TRUE(r.beforeFirstWait);
    EXPECT_TRUE(r.ticks.empty());
    EXPECT_EQ(w.engine.RoutinesOf(r.object()), 1);
}

TEST(Routines, TimedWaitsCountGameTimeInWholeFrames) {
    // At 60 frames a second a wait of n/60 s lasts exactly n frames, even though n/60 is not exact in a
    // float.
    const std::pair<float, uint64_t> cases[] = {{0.1f, 6},  {0.25f, 15}, {0.3f, 18},
                                                {0.5f, 30}, {0.7f, 42},  {1.0f, 60}};
    for (auto [seconds, frames] : cases) {
        SCOPED_TRACE(seconds);
        World w;
        auto& r = w.engine.CreateObject("R").AddComponent<Runner>();
        // Time that has already built up makes rounding errors show, which a start at zero could
        // hide.
        w.Frames(7);  // start at a time that is not zero
        r.StartRoutine("repeat", r.Repeat(seconds));
        // Five waits give six passes, as the first comes at the start. For 0.1 s they fall in
        // frames 7, 13, 19, 25, 31 and 37.
        w.Frames(static_cast<int>(frames * 5));
        ASSERT_EQ(r.ticks.size(), 6u);
        for (size_t i = 0; i < r.ticks.size(); ++i) EXPECT_EQ(r.ticks[i], 7 + i * frames) << "pass " << i;
    }
}

TEST(Routines, TimedWaitsFollowTheTimeScaleAndStandStillAtZero) {
    World w;
    auto& r = w.engine.CreateObject("R").AddComponent<Runner>();
    r.StartRoutine("once", r.Once(0.5f));
    Time::SetTimeScale(0.5f);
    // At half speed 0.5 s of game time takes 60 frames instead of 30, so after 59 the wait must
    // still hold.
    w.Frames(59);
    EXPECT_TRUE(r.ticks.empty());
    w.Frames(1);
    EXPECT_EQ(r.ticks, (std::vector<uint64_t>{60}));

    r.ticks.clear();
    Time::SetTimeScale(1.0f);
    r.StartRoutine("once", r.Once(0.5f));
    w.Frames(10);
    Time::SetTimeScale(0.0f);
    w.Frames(500);
    EXPECT_TRUE(r.ticks.empty()) << "paused game time never ends a wait";
    Time::SetTimeScale(1.0f);
    // The 10 frames before the pause count and the 500 during it don't: 10 + 19 is one short of
    // the 30 needed, and the next frame ends the wait.
    w.Frames(19);
    EXPECT_TRUE(r.ticks.empty());
    w.Frames(1);
    EXPECT_EQ(r.ticks.size(), 1u);
}

TEST(Routines, NextFrameResumesInTheNextFrameNotTheSame) {
    // Frame 1 is the first the engine runs, 3 an ordinary later one.
    for (uint64_t start : {1, 3}) {
        World w;
        auto& s = w.engine.CreateObject("S").AddComponent<StartsInFrame>();
        s.startFrame = start;
        w.Frames(6);
        EXPECT_EQ(s.resumed, (std::vector<uint64_t>{start + 1, start + 2})) << "started in frame " << start;
    }
    // Started before the first frame: resumes in frame 1.
    World w;
    auto& r = w.engine.CreateObject("R").AddComponent<Runner>();
    r.StartRoutine("each", r.EveryFrame());
    // The 0 is the pass made inside StartRoutine, before a frame has run.
    EXPECT_EQ(r.ticks, (std::vector<uint64_t>{0}));
    w.Frames(3);
    EXPECT_EQ(r.ticks, (std::vector<uint64_t>{0, 1, 2, 3}));
}

TEST(Routines, StoppingByNameEndsOnlyThatRoutineAndFreesIt) {
    // The counter is global and shared by the tests, so each one that reads it starts it from
    // zero.
    g_alive = 0;
    World w;
    auto& r = w.engine.CreateObject("R").AddComponent<Runner>();
    r.StartRoutine("a", r.EveryFrame());
    // Waits far longer than this test runs, so after its first pass any new entry in ticks would
    // have to come from "a".
    r.StartRoutine("b", r.Repeat(10.0f));
    EXPECT_EQ(g_alive, 2);
    w.Frames(2);
    r.StopRoutine("a");
    // Freed within StopRoutine itself; no frame has run since.
    EXPECT_EQ(g_alive, 1);
    const size_t passes = r.ticks.size();
    w.Frames(3);
    EXPECT_EQ(r.ticks.size(), passes);
    EXPECT_EQ(w.engine.RoutinesOf(r.object()), 1);
    r.StopRoutine("nothing by that name");
    EXPECT_EQ(w.engine.RoutinesOf(r.object()), 1);
}

TEST(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
    g_alive = 0;
    World w;
    auto& r = w.engine.CreateObject("R").AddComponent<Runner>();
    r.StartRoutine("self", r.StopsItself());
    // One frame takes it past its first wait, through the stop and the line after it, to the
    // second wait, where it ends.
    w.Frames(1);
    EXPECT_TRUE(r.afterStop);
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(w.engine.RoutinesOf(r.object()), 0);
    w.Frames(3);
    EXPECT_TRUE(r.ticks.empty());
    // Its name is free again.
    r.StartRoutine("self", r.StopsItself());
    EXPECT_EQ(w.engine.RoutinesOf(r.object()), 1);
}

TEST(Routines, EndWhenTheirObjectIsHiddenOrDestroyed) {
    g_alive = 0;
    World w;
    SceneObject& parent = w.engine.CreateObject("Parent");
    auto& hidden = w.engine.CreateObject("Hidden", &parent).AddComponent<Runner>();
    auto& destroyed = w.engine.CreateObject("Destroyed").AddComponent<Runner>();
    hidden.StartRoutine("each", hidden.EveryFrame());
    destroyed.StartRoutine("each", destroyed.EveryFrame());
    w.Frames(2);
    parent.SetActive(false);  // hidden through its parent
    EXPECT_EQ(w.engine.RoutinesOf(hidden.object()), 0);
    // Hiding the parent freed the hidden routine at once; the one left belongs to the other
    // object.
    EXPECT_EQ(g_alive, 1);
    Destroy(destroyed.object());
    // Destroy takes effect during a frame, so its routine is counted after one has run.
    w.Frames(1);
    EXPECT_EQ(g_alive, 0);
    const size_t passes = hidden.ticks.size();
    parent.SetActive(true);
    w.Frames(3);
    EXPECT_EQ(hidden.ticks.size(), passes) << "showing the object again does not revive its routines";
    // A hidden object starts none.
    parent.SetActive(false);
    hidden.StartRoutine("each", hidden.EveryFrame());
    // Alive sits inside the routine's body, so zero means no pass of it is left waiting.
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(w.engine.RoutinesOf(hidden.object()), 0);
}

}  // namespace
}  // namespace fm
