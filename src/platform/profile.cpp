/*
 * Keeps the timings of the latest frames in a fixed ring and sums them up. Add writes at next_ and
 * moves it on, so a full ring loses its oldest frame to each new one. Mean and Peak read through
 * Ago, which turns an age in frames into a slot and so reaches filled slots only.
 */
#include "platform/profile.h"

#include <algorithm>

namespace fm {

const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "input";
        case FramePhase::Time:
            return "time";
        case FramePhase::FirstFrameCalls:
            return "first-frame calls";
        case FramePhase::PhysicsSteps:
            return "physics steps";
        case FramePhase::Presses:
            return "presses";
        case FramePhase::FrameCalls:
            return "per-frame calls";
        case FramePhase::Routines:
            return "routines";
        case FramePhase::TweensAndAnimators:
            return "tweens and animators";
        case FramePhase::Render:
            return "render";
        case FramePhase::EndOfFrame:
            return "end of frame";
    }
    return "?";
}

double FrameTimes::total() const {
    double t = 0;
    for (double s : seconds) t += s;
    return t;
}

void FrameProfile::Add(const FrameTimes& frame) {
    frames_[next_] = frame;
    next_ = (next_ + 1) % kKept;
    count_ = std::min(count_ + 1, kKept);
}

const FrameTimes& FrameProfile::Ago(size_t framesAgo) const {
    // Static, so the reference handed out for an age beyond the kept frames stays valid.
    static const FrameTimes kNone{};
    if (framesAgo >= count_) return kNone;
    // next_ is one past the latest frame. Adding kKept first keeps the unsigned sum from wrapping:
    // next_ 5 and framesAgo 7 give slot 117.
    return frames_[(next_ + kKept - 1 - framesAgo) % kKept];
}

FrameTimes FrameProfile::Mean() const {
    FrameTimes m;
    // With no frames the divisions below would be 0/0.
    if (count_ == 0) return m;
    for (size_t i = 0; i < count_; ++i) {
        const FrameTimes& f = Ago(i);
        for (size_t p = 0; p < kFramePhases; ++p) m.seconds[p] += f.seconds[p];
        m.triggerSeconds += f.triggerSeconds;
        m.steps += f.steps;
    }
    for (double& s : m.seconds) s /= static_cast<double>(count_);
    m.triggerSeconds /= static_cast<double>(count_);
    m.steps /= static_cast<double>(count_);
    return m;
}

// Each maximum is taken on its own, so the values may stem from different frames and total() can
// exceed that of every kept frame.
FrameTimes FrameProfile::Peak() const {
    FrameTimes m;
    for (size_t i = 0; i < count_; ++i) {
        const FrameTimes& f = Ago(i);
        for (size_t p = 0; p < kFramePhases; ++p) m.seconds[p] = std::max(m.seconds[p], f.seconds[p]);
        m.triggerSeconds = std::max(m.triggerSeconds, f.triggerSeconds);
        m.steps = std::max(m.steps, f.steps);
    }
    return m;
}

}  // namespace fm
