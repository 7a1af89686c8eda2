// Tweens on game time: pause, completion, delay, easing curves, objects that go away.
#include <gtest/gtest.h>

#include <utility>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui.h"
#include "world.h"

namespace fm {
namespace {

// The strict comparisons run over t = 0.01 to 0.99 only: at 0 and 1 each curve meets the straight
// line, so "ahead" and "behind" could not hold there.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Default, Ease::Linear, Ease::OutQuint, Ease::InSine, Ease::OutBack}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    }
    float peak = 0;
    for (int i = 1; i < 100; ++i) {
        const float t = i / 100.0f;
        peak = std::max(peak, Evaluate(Ease::OutBack, t));
        EXPECT_GT(Evaluate(Ease::OutQuint, t), t) << "quintic ease-out runs ahead";
        EXPECT_LT(Evaluate(Ease::InSine, t), t) << "sine ease-in lags behind";
        EXPECT_FLOAT_EQ(Evaluate(Ease::Default, t), t) << "the default curve is linear";
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f) << "ease-out-back overshoots by about a tenth";
}

// Frames last 1/60 s, so 0.5 s is 30 of them. The test stops at frame 29 (0.483 s), steps onto the
// end, then runs another 0.5 s to catch a second completion call.
TEST(Tweens, LandExactlyOnTheTargetAndCompleteOnceAfterTheirDuration) {
    for (Ease e : {Ease::Default, Ease::OutQuint, Ease::InSine, Ease::OutBack}) {
        SCOPED_TRACE(static_cast<int>(e));
        World w;
        SceneObject& o = w.engine.CreateObject("O");
        o.SetPosition({1, 2, 3});
        int done = 0;
        Tweens::MoveX(o, 7.3f, 0.5f).SetEase(e).OnComplete([&] { ++done; });
        w.Frames(29);
        EXPECT_EQ(done, 0);
        // Only inequality is asked for, because OutBack passes its target and comes back, so it
        // may be above 7.3 here.
        EXPECT_NE(o.position().x, 7.3f);
        w.Frames(1);  // 0.5 s
        EXPECT_EQ(done, 1);
        // An exact comparison: the last frame has to give the target itself, not a sum that comes
        // close, and leave y and z alone.
        EXPECT_EQ(o.position(), (Vec3{7.3f, 2, 3}));
        w.Frames(30);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Tweens::Running(), 0);
    }
}

// The parent's offset and scale tell world from local coordinates. A local y of -4 under a scale
// of 2 would show up as -8 in world space, and a lost offset would show in x.
TEST(Tweens, MoveEachAxisInWorldSpace) {
    World w;
    SceneObject& parent = w.engine.CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    SceneObject& o = w.engine.CreateObject("O", &parent);
    Tweens::MoveY(o, -4.0f, 0.2f);
    w.Frames(12);
    EXPECT_EQ(o.position(), (Vec3{10, -4, 0}));
    Tweens::Move(o, {1, 2, 5}, 0.2f);
    w.Frames(12);
    // World x = 1 is local (1 - 10) / 2 = -4.5, so the position goes through the parent's
    // transform and back, hence the tolerance.
    EXPECT_NEAR(o.position().x, 1, 1e-5f);
    EXPECT_NEAR(o.position().y, 2, 1e-5f);
    EXPECT_NEAR(o.position().z, 5, 1e-5f);
}

TEST(Tweens, StandStillAtTimeScaleZero) {
    World w;
    SceneObject& o = w.engine.CreateObject("O");
    int done = 0;
    Tweens::MoveX(o, 1.0f, 0.5f).OnComplete([&] { ++done; });
    w.Frames(15);
    const float half = o.position().x;
    EXPECT_NEAR(half, 0.5f, 1e-4f);
    Time::SetTimeScale(0);
    // Ten seconds' worth of frames, twenty times the duration. A tween that counted frames or real
    // time would finish here.
    w.Frames(600);
    EXPECT_EQ(o.position().x, half);
    EXPECT_EQ(done, 0);
    Time::SetTimeScale(1);
    // 15 frames before the pause and 15 after it make up the 30 needed, so the paused frames must
    // have added nothing.
    w.Frames(15);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o.position().x, 1.0f);
}

TEST(Tweens, WaitOutTheirDelayAndStartFromWhereTheObjectIsThen) {
    World w;
    SceneObject& o = w.engine.CreateObject("O");
    int done = 0;
    Tweens::MoveX(o, 10.0f, 0.5f).SetDelay(0.25f).OnComplete([&] { ++done; });
    w.Frames(10);
    o.SetPosition({4, 0, 0});  // moved by something else before the tween starts
    w.Frames(5);               // 0.25 s: the delay is just over
    EXPECT_EQ(o.position().x, 4.0f);
    w.Frames(1);
    // One frame is 1/30 of the duration: 4 + 6/30 = 4.2. Had the start been read when the tween
    // was made, at x = 0, this would be 10/30 = 0.33.
    EXPECT_NEAR(o.position().x, 4.0f + 6.0f / 30.0f, 1e-4f)
        << "the move starts from its place at the end of the delay";
    // 15 + 1 + 28 = 44 frames, one short of the 45 that delay and duration take together.
    w.Frames(28);
    EXPECT_EQ(done, 0);
    w.Frames(1);  // 0.75 s
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o.position().x, 10.0f);
}

TEST(Tweens, FadeAnImageToItsTargetColour) {
    World w;
    SceneObject& o = w.engine.CreateObject("Fade");
    auto& img = o.AddComponent<Image>();
    // Each channel has a different target, so swapped channels would fail the final comparison.
    const Color from{0, 0, 0, 1}, to{1, 0.5f, 0.25f, 0};
    Tweens::ColorTo(img, from, to, 0.1f).SetEase(Ease::InSine);
    w.Frames(3);
    // Halfway in time is not halfway in colour on an eased curve, so alpha only has to lie
    // strictly between its ends.
    EXPECT_GT(img.color.a, 0.0f);
    EXPECT_LT(img.color.a, 1.0f);
    w.Frames(3);
    EXPECT_EQ(img.color, to);
}

TEST(Tweens, OnAnObjectThatIsGoneAreDroppedWithoutACall) {
    World w;
    SceneObject& mover = w.engine.CreateObject("Mover");
    SceneObject& fader = w.engine.CreateObject("Fader");
    auto& img = fader.AddComponent<Image>();
    int calls = 0;
    Tweens::MoveX(mover, 5.0f, 0.5f).OnComplete([&] { ++calls; });
    Tweens::ColorTo(img, Color::White(), Color::Clear(), 0.5f).OnComplete([&] { ++calls; });
    SceneObject& kept = w.engine.CreateObject("Kept");
    // Adding 100 instead of 1 lets one counter tell the tweens apart: exactly 100 means this one
    // completed once and the two on destroyed objects never did.
    Tweens::MoveX(kept, 1.0f, 0.5f).OnComplete([&] { calls += 100; });
    // The objects are destroyed while their tweens are under way, 5 frames into 30.
    w.Frames(5);
    Destroy(mover);
    Destroy(fader);
    w.Frames(60);
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(Tweens::Running(), 0);
}

TEST(Tweens, CancelStopsThemWhereTheyAreWithoutACall) {
    World w;
    SceneObject& o = w.engine.CreateObject("O");
    int calls = 0;
    Tweens::MoveX(o, 5.0f, 0.5f).OnComplete([&] { ++calls; });
    w.Frames(10);
    // A third of the way along. The later comparison is exact, so neither a jump to the target nor
    // one more update after Cancel would pass.
    const float x = o.position().x;
    Tweens::Cancel(o);
    w.Frames(60);
    EXPECT_EQ(o.position().x, x);
    EXPECT_EQ(calls, 0);
}

// A completion call may start the next tween, as chained UI animations do.
// Starts a tween from inside one phase of a frame and notes the game time of the frame it completes in.
class TweenStarter : public Script {
  public:
    enum class From { Step, FrameCall, Routine } from = From::FrameCall;
    float duration = 0;
    // Negative means "not yet". Start uses startedAt as its latch, and the tests poll doneAt to
    // see whether the tween has completed.
    double startedAt = -1, doneAt = -1;
    uint64_t startedFrame = 0, doneFrame = 0;

    void OnStep() override {
        if (from == From::Step) Start();
    }
    void OnFrame() override {
        if (from == From::FrameCall) Start();
        // startedAt stays negative until the routine is past its wait, so an OnFrame before then
        // launches another routine. The check in Start lets only the first one through.
        if (from == From::Routine && startedAt < 0) StartRoutine("later", Later());
    }
    Routine Later() {
        co_await NextFrame();
        Start();
    }
    void Start() {
        // The hooks call this again and again; only the first call starts a tween and records the
        // time.
        if (startedAt >= 0) return;
        const Engine::TimeState& clock = Engine::Current().clock();
        startedAt = clock.inStep ? clock.fixedTime : clock.time;  // a step's time is the fixed clock
        startedFrame = Time::frameCount();
        // The call writes to this component, so the tween is put on the component's own object:
        // when that object goes, the call is dropped with it.
        Tweens::MoveX(object(), 1.0f, duration).OnComplete([this] {
            doneAt = Engine::Current().clock().time;
            doneFrame = Time::frameCount();
        });
    }
};

TEST(Tweens, RunFromTheMomentTheyStartAndEndInTheFirstFrameThatReachesTheirEnd) {
    using From = TweenStarter::From;
    const std::pair<From, const char*> places[] = {
        {From::Step, "a physics step"}, {From::FrameCall, "a per-frame call"}, {From::Routine, "a routine"}};
    for (const auto& [from, where] : places) {
        // No time at all, less than one frame (1/60 s is about 0.0167 s), and two durations of
        // many frames.
        for (const float duration : {0.0f, 0.01f, 0.5f, 1.0f}) {
            SCOPED_TRACE(std::string(where) + ", " + std::to_string(duration) + " s");
            World w;
            w.Frames(7);  // not on a whole step: a step's clock lags the frame's
            auto& starter = w.engine.CreateObject("O").AddComponent<TweenStarter>();
            starter.from = from;
            starter.duration = duration;
            // The limit of 200 frames, over 3 s, turns a tween that never completes into a failure
            // instead of a hang.
            for (int i = 0; i < 200 && starter.doneAt < 0; ++i) w.engine.RunFrame();
            ASSERT_GE(starter.startedAt, 0);
            ASSERT_GE(starter.doneAt, 0) << "never completed";
            const double end = starter.startedAt + duration;
            constexpr double kSlack = 1e-5;  // sums of frame times land a hair off the exact instant
            EXPECT_GE(starter.doneAt, end - kSlack) << "not before its time";
            // Together with the check above, this pins completion to one frame. A start at 0.1333
            // s lasting 0.01 s ends at 0.1433 s: the frame at 0.15 s passes, as the one before it,
            // at 0.1333 s, was too early.
            EXPECT_LT(starter.doneAt - 1.0 / 60, end - kSlack) << "nor a frame after it";
            if (duration == 0) {
                EXPECT_EQ(starter.doneFrame, starter.startedFrame) << "in its own frame";
            }
        }
    }
}

TEST(Tweens, StartedWithinAFrameTheyAreAsFarAlongAsTheTimeSinceTheyStarted) {
    World w;
    w.Frames(3);
    auto& starter = w.engine.CreateObject("O").AddComponent<TweenStarter>();
    starter.duration = 0.5f;
    w.Frames(1);  // started in this frame's per-frame call
    EXPECT_EQ(starter.object().position().x, 0.0f) << "no time has passed since it started";
    w.Frames(15);
    EXPECT_NEAR(starter.object().position().x, 0.5f, 1e-5f);
    // 15 + 14 = 29 frames after the starting one, so the tween is still one frame short of 0.5 s.
    w.Frames(14);
    EXPECT_LT(starter.doneAt, 0);
    w.Frames(1);
    EXPECT_NEAR(starter.doneAt - starter.startedAt, 0.5, 1e-5);
}

TEST(Tweens, ACompletionCallCanChainTheNextTween) {
    World w;
    SceneObject& o = w.engine.CreateObject("O");
    int calls = 0;
    // Both calls capture the test's own locals by reference, so the inner one stays valid after
    // the outer call has returned.
    Tweens::MoveX(o, 1.0f, 0.1f).OnComplete([&] {
        ++calls;
        Tweens::MoveX(o, 0.0f, 0.1f).OnComplete([&] { ++calls; });
    });
    w.Frames(6);
    EXPECT_EQ(calls, 1);
    // The chained tween already exists but has had no time to run, so x is still exactly at the
    // first target.
    EXPECT_EQ(o.position().x, 1.0f);
    // Six frames suffice only if the second tween counts from the frame that completed the first;
    // a start one frame later would leave calls at 1.
    w.Frames(6);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(o.position().x, 0.0f);
}

}  // namespace
}  // namespace fm
