// Measurements that stand in for listening: loudness, how long a sound rings, how many hits it has,
// where its energy sits and what pitch it has.
#pragma once

#include <vector>

namespace fm::soundtest {

inline constexpr int kRate = 44100;

// Loudness in dB of full scale: the RMS of the 10 ms blocks within 30 dB of the loudest block, after the
// weighting of broadcast loudness meters (a +4 dB high shelf from about 1.7 kHz, a highpass at 38 Hz).
double LoudnessDb(const std::vector<double>& x);

// Seconds from the start until the last 10 ms block within 40 dB of the loudest one.
double RingSeconds(const std::vector<double>& x);

// Start times (s) of separate hits: the 5 ms envelope rising above half its maximum after having fallen
// below a fifth of it.
std::vector<double> HitTimes(const std::vector<double>& x);

// Share of the energy below about 200 Hz.
double LowShare(const std::vector<double>& x);

// Pitch (Hz) of a 40 ms window centred at `atSeconds`, by autocorrelation between 70 and 600 Hz;
// `clarity` gets the normalised correlation at that lag (near 1 for a clearly voiced sound).
double PitchHz(const std::vector<double>& x, double atSeconds, double& clarity);

}  // namespace fm::soundtest
