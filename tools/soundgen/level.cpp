/*
 * Measures how loud a clip sounds and brings it to a set level, with DC removal and edge fades as
 * separate steps. ActiveRms runs the samples through two Biquad filters in series and averages the
 * blocks loud enough to matter. Normalise uses that figure to pick a gain, passes the scaled
 * samples through Limit and measures again. Limit maps zero to zero, so faded ends survive
 * Normalise, whereas filtering in RemoveDc after a fade can lift the last sample off zero.
 */
#include "soundgen/level.h"

#include <algorithm>
#include <cmath>

namespace fm::soundgen {

namespace {

constexpr int kBlock = kSampleRate / 100;  // 10 ms
constexpr double kActiveRangeDb = 30.0;

// The soft limiter: linear up to the knee, then a tanh shoulder that approaches the ceiling.
double Limit(double x, double ceiling) {
    const double knee = 0.7 * ceiling;
    const double a = std::abs(x);
    if (a <= knee) return x;
    const double room = ceiling - knee;
    // The slope is 1 at the knee, so the curve joins without a corner. With a ceiling of 1.0, an
    // input of 1.0 gives 0.7 + 0.3 * tanh(1), about 0.93.
    const double y = knee + room * std::tanh((a - knee) / room);
    return x < 0.0 ? -y : y;
}

// A biquad in direct form I.
class Biquad {
  public:
    Biquad(double b0, double b1, double b2, double a1, double a2)
        : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// The two stages of the loudness weighting, from their analogue definitions at this sample rate.
Biquad HeadShelf() {
    const double k = std::tan(kPi * 1681.974450955533 / kSampleRate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return Biquad((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
}

Biquad LowCut() {
    const double k = std::tan(kPi * 38.13547087602444 / kSampleRate);
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    // The 1, -2, 1 numerator sums to zero, so a constant offset adds no loudness once the filter
    // settles.
    return Biquad(1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
}

}  // namespace

double ActiveRms(const Buffer& clip) {
    Biquad shelf = HeadShelf(), lowCut = LowCut();
    std::vector<double> blockEnergy;
    for (size_t start = 0; start < clip.size(); start += kBlock) {
        const size_t end = std::min(clip.size(), start + kBlock);
        double sum = 0.0;
        for (size_t i = start; i < end; ++i) {
            const double heard = lowCut.Process(shelf.Process(clip[i]));
            sum += heard * heard;
        }
        // Dividing by the real block size keeps a short last block comparable with the full ones.
        blockEnergy.push_back(sum / static_cast<double>(end - start));
    }
    if (blockEnergy.empty()) return 0.0;
    const double loudest = *std::max_element(blockEnergy.begin(), blockEnergy.end());
    // Block values are mean squares, hence the division by 10 and not 20: 30 dB down is a factor
    // of 0.001.
    const double floor = loudest * std::pow(10.0, -kActiveRangeDb / 10.0);
    double sum = 0.0;
    int count = 0;
    for (double e : blockEnergy) {
        if (e >= floor) {
            sum += e;
            ++count;
        }
    }
    return count > 0 ? std::sqrt(sum / count) : 0.0;
}

void ApplyEdgeFades(Buffer& clip, double fadeInSeconds, double fadeOutSeconds) {
    const int n = static_cast<int>(clip.size());
    // At least one sample avoids dividing by zero and silences the edge even for a zero-length
    // fade.
    const int in = std::min(n, std::max(1, ToSamples(fadeInSeconds)));
    const int out = std::min(n, std::max(1, ToSamples(fadeOutSeconds)));
    // The first and last samples land exactly on zero.
    for (int i = 0; i < in; ++i) clip[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
    for (int i = 0; i < out; ++i) clip[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
}

void Normalise(Buffer& clip, double targetDb, double ceilingDb) {
    const double target = DbToGain(targetDb);
    const double ceiling = DbToGain(ceilingDb);
    const double raw = ActiveRms(clip);
    // An empty or silent clip has no usable gain, so it stays as it is.
    if (raw <= 0.0) return;
    // The limiter takes a little loudness off the peaks; a few rounds find the gain that lands on target.
    double gain = target / raw;
    Buffer out(clip.size());
    for (int round = 0; round < 8; ++round) {
        // Each round starts from the untouched clip, so limiting is never applied twice.
        for (size_t i = 0; i < clip.size(); ++i) out[i] = Limit(clip[i] * gain, ceiling);
        const double got = ActiveRms(out);
        if (std::abs(20.0 * std::log10(got / target)) < 0.02) break;
        gain *= target / got;
    }
    clip.swap(out);
}

void RemoveDc(Buffer& clip, bool looped) {
    OnePoleHighpass dc(8.0);
    if (looped) {
        // This pass discards its output and keeps just the filter state.
        for (double x : clip) dc.Process(x);
    }
    for (double& x : clip) x = dc.Process(x);
}

}  // namespace fm::soundgen
