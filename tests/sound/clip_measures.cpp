/*
 * Reduces a clip, given as samples at kRate, to single figures that tests can compare with limits.
 * Loudness, ring time and hit times all start from the mean energy of short blocks and judge each
 * block against the loudest one, so ring and hit times do not depend on the clip's overall level.
 * Loudness first runs the samples through two filters in series. The low-end share and the pitch
 * work on the samples directly. Nothing is kept between calls.
 */
#include "clip_measures.h"

#include <algorithm>
#include <cmath>

namespace fm::soundtest {

namespace {

// Mean square of each block; block must be positive. The last block is divided by its own length:
// 1000 samples in blocks of 441 give 441, 441 and 118, and the short one is not understated. Empty
// input gives an empty result.
std::vector<double> BlockEnergy(const std::vector<double>& x, int block) {
    std::vector<double> e;
    for (size_t start = 0; start < x.size(); start += block) {
        const size_t end = std::min(x.size(), start + block);
        double sum = 0.0;
        for (size_t i = start; i < end; ++i) sum += x[i] * x[i];
        e.push_back(sum / static_cast<double>(end - start));
    }
    return e;
}

// One second-order section; b and a normalised so that a0 is 1.
std::vector<double> Filter(const std::vector<double>& x, const double (&b)[3], const double (&a)[3]) {
    std::vector<double> y(x.size());
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        y[i] = b[0] * x[i] + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
        // The older value has to move first, or x2 would receive the new sample.
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = y[i];
    }
    return y;
}

// The loudness meters' weighting, from its analogue definition (ITU-R BS.1770) by the bilinear transform.
std::vector<double> Weighted(const std::vector<double>& x) {
    const double pi = 3.14159265358979323846;
    double k = std::tan(pi * 1681.974450955533 / kRate);
    double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    // The shelf's gain is 1 at zero frequency and vh, about 1.585 or +4 dB, at the top of the
    // range.
    const double shelfB[3] = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                              (vh - vb * k / q + k * k) / a0};
    const double shelfA[3] = {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    // k, q and a0 are reused for the highpass, so the shelf's coefficients must be complete before
    // this point.
    k = std::tan(pi * 38.13547087602444 / kRate);
    q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    // These sum to zero, so a constant offset in the clip does not count as loudness.
    const double cutB[3] = {1.0, -2.0, 1.0};
    const double cutA[3] = {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    return Filter(Filter(x, shelfB, shelfA), cutB, cutA);
}

}  // namespace

double LoudnessDb(const std::vector<double>& x) {
    const std::vector<double> e = BlockEnergy(Weighted(x), kRate / 100);
    if (e.empty()) return -200.0;
    // Energies of 0.01, 0.01 and 0.000001 put the floor at 0.00001: the third block is left out
    // and the result is -20 dB, so a quiet tail does not drag the figure down.
    const double floor = *std::max_element(e.begin(), e.end()) * 1e-3;
    double sum = 0.0;
    int n = 0;
    for (double v : e) {
        if (v >= floor) {
            sum += v;
            ++n;
        }
    }
    // Silence has no logarithm and gets the same -200 as an empty clip.
    return sum > 0.0 ? 10.0 * std::log10(sum / n) : -200.0;
}

double RingSeconds(const std::vector<double>& x) {
    const std::vector<double> e = BlockEnergy(x, kRate / 100);
    if (e.empty()) return 0.0;
    const double floor = *std::max_element(e.begin(), e.end()) * 1e-4;
    for (size_t i = e.size(); i-- > 0;) {
        // Counts to the end of the block found: index 24 gives 0.25 s.
        if (e[i] >= floor) return (i + 1) * 0.01;
    }
    return 0.0;
}

std::vector<double> HitTimes(const std::vector<double>& x) {
    const int block = kRate / 200;
    std::vector<double> env = BlockEnergy(x, block);
    // Back from energy to amplitude, which is what the 0.5 and 0.2 thresholds below refer to.
    for (double& v : env) v = std::sqrt(v);
    std::vector<double> hits;
    if (env.empty()) return hits;
    const double top = *std::max_element(env.begin(), env.end());
    bool armed = true;
    for (size_t i = 0; i < env.size(); ++i) {
        // Two thresholds keep a wobble from counting twice: levels 1, 0.4, 0.7, 0.1, 0.8 give hits
        // at the first and last only, because 0.4 does not rearm.
        if (armed && env[i] > 0.5 * top) {
            hits.push_back(static_cast<double>(i * block) / kRate);
            armed = false;
        } else if (!armed && env[i] < 0.2 * top) {
            armed = true;
        }
    }
    return hits;
}

double LowShare(const std::vector<double>& x) {
    // Two one-pole lowpasses at 200 Hz: a gentle split, enough to tell a thump from a crack.
    const double a = 1.0 - std::exp(-2.0 * 3.14159265358979 * 200.0 / kRate);
    double y1 = 0.0, y2 = 0.0, low = 0.0, all = 0.0;
    for (double v : x) {
        y1 += a * (v - y1);
        y2 += a * (y1 - y2);
        low += y2 * y2;
        all += v * v;
    }
    return all > 0.0 ? low / all : 0.0;
}

double PitchHz(const std::vector<double>& x, double atSeconds, double& clarity) {
    const int window = kRate / 25;
    const int minLag = kRate / 600;
    const int maxLag = kRate / 70;
    const long start = std::lround(atSeconds * kRate) - window / 2;
    clarity = 0.0;
    // The furthest sample read is start + window + maxLag, as the loop goes one lag beyond maxLag
    // to give the last candidate a right-hand neighbour.
    if (start < 0 || start + window + maxLag + 1 > static_cast<long>(x.size())) return 0.0;
    std::vector<double> r(maxLag + 2, 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = 0; i < window; ++i) {
            const double a = x[start + i];
            const double b = x[start + i + lag];
            xy += a * b;
            xx += a * a;
            yy += b * b;
        }
        // Dividing by both windows' energy keeps a fading sound from scoring lower at long lags.
        r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
    }
    const double best = *std::max_element(r.begin() + minLag, r.begin() + maxLag + 1);
    // The first peak nearly as high as the best one: a period, not a multiple of it.
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        // A 200 Hz tone peaks near lags 220 and 441. Taking the first gives about 200 Hz, where
        // the second would read as 100.
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            clarity = r[lag];
            return static_cast<double>(kRate) / lag;
        }
    }
    return 0.0;
}

}  // namespace fm::soundtest
