// A music clip that wraps around: whatever rings past its end comes in again at its start, and effects run
// over it in their settled state, so the clip loops with no seam.
#pragma once

#include <cmath>

#include "soundgen/dsp.h"

namespace fm::soundgen {

class Loop {
  public:
    Loop(double beatsPerMinute, int beats) : beatSeconds_(60.0 / beatsPerMinute) {
        data_.assign(static_cast<size_t>(std::lround(beats * beatSeconds_ * kSampleRate)), 0.0);
    }

    double Seconds(double beats) const { return beats * beatSeconds_; }
    Buffer& Data() { return data_; }

    // Adds `seconds` of `voice(t)` (t in seconds from the note's start) from `startBeat` on.
    template <class Voice>
    void Play(double startBeat, double seconds, Voice&& voice) {
        const long size = static_cast<long>(data_.size());
        const long start = std::lround(Seconds(startBeat) * kSampleRate) % size;
        const int n = ToSamples(seconds);
        long j = start;
        for (int i = 0; i < n; ++i) {
            data_[j] += voice(static_cast<double>(i) / kSampleRate);
            if (++j == size) j = 0;
        }
    }

  private:
    double beatSeconds_;
    Buffer data_;
};

// Runs a stateful effect `f(x)` over a looped clip: one pass to settle it, one for real.
template <class Effect>
Buffer ProcessLooped(const Buffer& in, Effect&& f) {
    for (double x : in) f(x);
    Buffer out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = f(in[i]);
    return out;
}

}  // namespace fm::soundgen
