// How long each phase of the last frames took, measured with a steady clock read per phase, while the
// engine's profiling is on (Engine::SetProfiling). Benchmarks and frame statistics read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace fm {

// The phases of Engine::RunFrame, in order.
enum class FramePhase {
    Input,
    Time,
    FirstFrameCalls,
    PhysicsSteps,
    Presses,
    FrameCalls,
    Routines,
    TweensAndAnimators,
    Render,
    EndOfFrame,
};
inline constexpr size_t kFramePhases = 10;
const char* PhaseName(FramePhase phase);

struct FrameTimes {
    std::array<double, kFramePhases> seconds{};  // by phase
    double triggerSeconds = 0;                   // of the physics steps, the trigger detection and calls
    double steps = 0;                            // physics steps run (a mean may be fractional)
    double total() const;
    double of(FramePhase p) const { return seconds[static_cast<size_t>(p)]; }
};

class FrameProfile {
  public:
    static constexpr size_t kKept = 120;  // two seconds at 60 frames a second

    void Add(const FrameTimes& frame);
    // Frames kept, up to kKept; the latest is frame 0, the one before it 1, ...
    size_t count() const { return count_; }
    const FrameTimes& Ago(size_t framesAgo) const;
    const FrameTimes& Last() const { return Ago(0); }
    // Over the frames kept: the mean of each phase, and the longest of each.
    FrameTimes Mean() const;
    FrameTimes Peak() const;

  private:
    std::array<FrameTimes, kKept> frames_{};
    size_t next_ = 0;
    size_t count_ = 0;
};

}  // namespace fm
