// --frame-stats: how soon the first frame was on the screen, how long the frames took, and where the time
// of a frame went, printed when the game ends.
#pragma once

#include <cstdio>
#include <vector>

#include "platform/profile.h"

// Seconds since this process began, from the system's record of its start where there is one (Linux
// keeps it in hundredths of a second; the middle of that hundredth is taken), else since the program's
// own start-up code ran.
double ProcessAgeSeconds();
// The most memory the process has held at once, in megabytes (resident set).
double PeakRssMegabytes();

class FrameStats {
  public:
    // A frame is on the screen (or, with no screen, done).
    void Shown();
    // The engine's record of one frame's phases.
    void Profiled(const fm::FrameTimes& frame);
    // How many times over the frame just drawn filled the window (a window's frames only).
    void Drawn(double overdraw);
    // Pictures rasterised in this run, and those read from the cache of earlier runs instead.
    void Pictures(int rasterised, int fromCache);
    // first-frame-ms, frame-ms with its percentiles, a phase-ms line for each phase of the frame, the most
    // memory the process has held (peak-rss-mb) and, when told, the overdraw and the pictures made.
    void Print(std::FILE* out) const;

  private:
    double firstShown_ = -1;     // process age, seconds
    double lastShown_ = -1;      // steady clock, seconds
    std::vector<double> gaps_;   // milliseconds from one frame shown to the next
    size_t profiled_ = 0;        // frames in the sums below
    fm::FrameTimes sum_, peak_;  // seconds
    int rasterised_ = -1, fromCache_ = 0;
    size_t drawn_ = 0;  // frames in the sum below
    double overdrawSum_ = 0, overdrawPeak_ = 0;
};
