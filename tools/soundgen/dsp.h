// Small building blocks of the sound synthesizer: random numbers, oscillators, filters, envelopes.
// Everything is plain arithmetic on doubles so that a run is bit-for-bit repeatable.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace fm::soundgen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<double>;

inline int ToSamples(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}
inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// splitmix64. Every clip seeds its own, so changing one clip never changes another.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // White noise in [-1, 1).
    double Noise() { return Unit() * 2.0 - 1.0; }

  private:
    uint64_t state_;
};

// Removes the step at a waveform's wrap so saws and squares do not alias into hiss.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A phase accumulator; the frequency may change every sample (pitch sweeps, vibrato).
class Oscillator {
  public:
    explicit Oscillator(double phase = 0.0) : phase_(phase) {}

    double Sine(double hz) { return std::sin(kTwoPi * Advance(hz)); }
    double Saw(double hz) {
        const double dt = Step(hz);
        const double p = Advance(hz);
        return 2.0 * p - 1.0 - PolyBlep(p, dt);
    }
    double Square(double hz, double width = 0.5) {
        const double dt = Step(hz);
        const double p = Advance(hz);
        double v = p < width ? 1.0 : -1.0;
        v += PolyBlep(p, dt);
        double q = p + 1.0 - width;
        if (q >= 1.0) q -= 1.0;
        v -= PolyBlep(q, dt);
        return v;
    }
    double Triangle(double hz) {
        const double p = Advance(hz);
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    }

  private:
    static double Step(double hz) { return std::clamp(hz / kSampleRate, 1e-9, 0.5); }
    // Returns the phase of this sample, then moves on.
    double Advance(double hz) {
        const double p = phase_;
        phase_ += Step(hz);  // the step is at most half a cycle
        if (phase_ >= 1.0) phase_ -= 1.0;
        return p;
    }
    double phase_;
};

class OnePoleLowpass {
  public:
    explicit OnePoleLowpass(double hz = 1000.0) { SetCutoff(hz); }
    void SetCutoff(double hz) {
        a_ = 1.0 - std::exp(-kTwoPi * std::min(hz, 0.45 * kSampleRate) / kSampleRate);
    }
    double Process(double x) { return y_ += a_ * (x - y_); }

  private:
    double a_ = 1.0;
    double y_ = 0.0;
};

class OnePoleHighpass {
  public:
    explicit OnePoleHighpass(double hz = 20.0) : low_(hz) {}
    void SetCutoff(double hz) { low_.SetCutoff(hz); }
    double Process(double x) { return x - low_.Process(x); }

  private:
    OnePoleLowpass low_;
};

// State-variable filter in the trapezoidal form: it stays stable while its cutoff sweeps every sample,
// which the shots and whooshes rely on.
class Svf {
  public:
    struct Out {
        double low;
        double band;  // unity gain at the centre
        double high;
    };

    Svf(double hz = 1000.0, double q = 0.707) { Set(hz, q); }

    void Set(double hz, double q) {
        const double g = std::tan(kPi * std::clamp(hz, 5.0, 0.45 * kSampleRate) / kSampleRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    Out Process(double x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, k_ * v1, x - k_ * v1 - v2};
    }
    double Low(double x) { return Process(x).low; }
    double Band(double x) { return Process(x).band; }
    double High(double x) { return Process(x).high; }

  private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Attack as a quarter sine (no corner at the start), then an exponential fall with time constant `tau`.
inline double AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return std::sin(0.5 * kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

// AttackDecay stepped one sample at a time, for voices played hundreds of times in a loop.
class AttackDecayEnvelope {
  public:
    AttackDecayEnvelope(double attack, double tau)
        : attack_(std::max(1, ToSamples(attack))), fall_(std::exp(-1.0 / (tau * kSampleRate))) {}
    double Next() {
        if (i_ < attack_) return std::sin(0.5 * kPi * i_++ / attack_);
        const double v = level_;
        level_ *= fall_;
        return v;
    }

  private:
    int attack_;
    int i_ = 0;
    double fall_;
    double level_ = 1.0;
};

// Glide stepped one sample at a time.
class GlideEnvelope {
  public:
    GlideEnvelope(double from, double to, double tau)
        : to_(to), span_(from - to), fall_(std::exp(-1.0 / (tau * kSampleRate))) {}
    double Next() {
        const double v = to_ + span_;
        span_ *= fall_;
        return v;
    }

  private:
    double to_, span_, fall_;
};

// 0 to 1 over [a, b] along a raised cosine.
inline double SmoothStep(double t, double a, double b) {
    if (t <= a) return 0.0;
    if (t >= b) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * (t - a) / (b - a));
}

// Exponential glide from `from` to `to` with time constant `tau`.
inline double Glide(double t, double from, double to, double tau) {
    return to + (from - to) * std::exp(-t / tau);
}

// Adds `src` into `dst` starting at sample `at`; what runs past the end is dropped.
inline void MixInto(Buffer& dst, const Buffer& src, int at, double gain = 1.0) {
    for (size_t i = 0; i < src.size(); ++i) {
        const long j = static_cast<long>(at) + static_cast<long>(i);
        if (j >= 0 && j < static_cast<long>(dst.size())) dst[j] += gain * src[i];
    }
}

// Gentle saturation that keeps small signals unchanged and rounds off peaks.
inline double Saturate(double x, double drive) {
    return std::tanh(drive * x) / std::tanh(drive);
}

}  // namespace fm::soundgen
