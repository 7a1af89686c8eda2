// The engine keeps how long each phase of its last frames took.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "platform/trigger.h"
#include "world.h"

namespace fm {
namespace {

// A frame of 0.02 s: one physics step every frame, with two areas overlapping for the trigger pass.
class StepFrames : public HeadlessBackend {
  public:
    double FrameSeconds() override { return 0.02; }
};

TEST(FrameProfile, EachFrameRecordsItsPhasesAndTheLastOnesAreKept) {
    BasicWorld<StepFrames> w;
    for (const char* name : {"A", "B"}) w.engine.CreateObject(name).AddComponent<BoxArea>();
    w.Frames(2);
    const FrameProfile& p = w.engine.profile();
    EXPECT_EQ(p.count(), 0u) << "nothing is kept until profiling is asked for";
    w.engine.SetProfiling(true);
    w.Frames(3);
    ASSERT_EQ(p.count(), 3u);
    const FrameTimes& last = p.Last();
    EXPECT_EQ(last.steps, 1);
    for (size_t i = 0; i < kFramePhases; ++i) EXPECT_GE(last.seconds[i], 0.0) << PhaseName(FramePhase(i));
    EXPECT_LE(last.triggerSeconds, last.of(FramePhase::PhysicsSteps)) << "detection is part of the steps";
    EXPECT_GT(last.total(), 0.0);
    EXPECT_DOUBLE_EQ(p.Ago(3).total(), 0.0) << "a frame never run reads as empty";

    w.Frames(static_cast<int>(FrameProfile::kKept));
    EXPECT_EQ(p.count(), FrameProfile::kKept) << "only the last frames are kept";
    const FrameTimes mean = p.Mean(), peak = p.Peak();
    EXPECT_DOUBLE_EQ(mean.steps, 1.0);
    // The mean of equal times may round above them: by up to one rounding per frame added.
    for (size_t i = 0; i < kFramePhases; ++i)
        EXPECT_LE(mean.seconds[i], peak.seconds[i] * (1 + 1e-12)) << PhaseName(FramePhase(i));
}

TEST(FrameProfile, MeanAndPeakOverTheFramesKept) {
    FrameProfile p;
    auto frame = [](double input, double steps) {
        FrameTimes f;
        f.seconds[static_cast<size_t>(FramePhase::Input)] = input;
        f.steps = steps;
        return f;
    };
    p.Add(frame(1.0, 0));
    p.Add(frame(3.0, 2));
    EXPECT_DOUBLE_EQ(p.Mean().of(FramePhase::Input), 2.0);
    EXPECT_DOUBLE_EQ(p.Mean().steps, 1.0);
    EXPECT_DOUBLE_EQ(p.Peak().of(FramePhase::Input), 3.0);
    EXPECT_DOUBLE_EQ(p.Last().of(FramePhase::Input), 3.0);
    EXPECT_DOUBLE_EQ(p.Ago(1).of(FramePhase::Input), 1.0);
    for (size_t i = 0; i < FrameProfile::kKept; ++i) p.Add(frame(5.0, 1));
    EXPECT_DOUBLE_EQ(p.Mean().of(FramePhase::Input), 5.0) << "older frames have rolled out";
}

}  // namespace
}  // namespace fm
