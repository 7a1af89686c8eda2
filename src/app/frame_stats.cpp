#include "app/frame_stats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Now() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Taken while the program's static objects are made, before main.
const double g_programStart = Now();

// Seconds since boot at which the process began, or a negative number when the system does not say.
double StartSinceBoot() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    // The command name, in parentheses, may hold spaces: the fields are counted after its closing one.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    const char* p = line.c_str() + close + 1;
    for (int field = 3; field < 22 && *p; ++field) {  // field 22 is the start time, in clock ticks
        while (*p == ' ') ++p;
        while (*p && *p != ' ') ++p;
    }
    char* end = nullptr;
    const unsigned long long ticks = std::strtoull(p, &end, 10);
    const long hz = sysconf(_SC_CLK_TCK);
    if (end == p || hz <= 0) return -1;
    return (static_cast<double>(ticks) + 0.5) / static_cast<double>(hz);
}

double SinceBoot() {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return -1;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t rank = static_cast<size_t>(p * static_cast<double>(sorted.size()) + 0.999999);
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// "per-frame calls" -> "per-frame-calls": one word a field.
std::string Word(const char* name) {
    std::string w = name;
    std::replace(w.begin(), w.end(), ' ', '-');
    return w;
}

}  // namespace

double ProcessAgeSeconds() {
    const double own = Now() - g_programStart;
    const double start = StartSinceBoot(), now = SinceBoot();
    // The system's figure begins earlier (the loading of the libraries counts too), so it is the larger;
    // rounded to its hundredth it can come out a little smaller.
    if (start >= 0 && now >= start) return std::max(own, now - start);
    return own;
}

double PeakRssMegabytes() {
    rusage use{};
    if (getrusage(RUSAGE_SELF, &use) != 0) return 0;
    return static_cast<double>(use.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void FrameStats::Shown() {
    const double now = Now();
    if (firstShown_ < 0) firstShown_ = ProcessAgeSeconds();
    if (lastShown_ >= 0) gaps_.push_back((now - lastShown_) * 1000.0);
    lastShown_ = now;
}

void FrameStats::Profiled(const fm::FrameTimes& frame) {
    ++profiled_;
    for (size_t i = 0; i < fm::kFramePhases; ++i) {
        sum_.seconds[i] += frame.seconds[i];
        peak_.seconds[i] = std::max(peak_.seconds[i], frame.seconds[i]);
    }
    sum_.triggerSeconds += frame.triggerSeconds;
    peak_.triggerSeconds = std::max(peak_.triggerSeconds, frame.triggerSeconds);
    sum_.steps += frame.steps;
    peak_.steps = std::max(peak_.steps, frame.steps);
}

void FrameStats::Drawn(double overdraw) {
    ++drawn_;
    overdrawSum_ += overdraw;
    overdrawPeak_ = std::max(overdrawPeak_, overdraw);
}

void FrameStats::Pictures(int rasterised, int fromCache) {
    rasterised_ = rasterised;
    fromCache_ = fromCache;
}

void FrameStats::Print(std::FILE* out) const {
    std::fprintf(out, "first-frame-ms %.0f\n", std::max(0.0, firstShown_) * 1000.0);
    std::vector<double> sorted = gaps_;
    std::sort(sorted.begin(), sorted.end());
    std::fprintf(out, "frame-ms p50 %.2f p95 %.2f p99 %.2f max %.2f\n", Percentile(sorted, 0.50),
                 Percentile(sorted, 0.95), Percentile(sorted, 0.99), sorted.empty() ? 0.0 : sorted.back());
    const double n = profiled_ ? static_cast<double>(profiled_) : 1.0;
    auto line = [&](const std::string& name, double sum, double peak) {
        std::fprintf(out, "phase-ms %s mean %.3f max %.3f\n", name.c_str(), sum / n * 1000.0, peak * 1000.0);
    };
    for (size_t i = 0; i < fm::kFramePhases; ++i)
        line(Word(fm::PhaseName(static_cast<fm::FramePhase>(i))), sum_.seconds[i], peak_.seconds[i]);
    line("triggers", sum_.triggerSeconds, peak_.triggerSeconds);
    std::fprintf(out, "physics-steps mean %.2f max %.0f\n", sum_.steps / n, peak_.steps);
    std::fprintf(out, "peak-rss-mb %.1f\n", PeakRssMegabytes());
    if (drawn_ > 0)
        std::fprintf(out, "overdraw mean %.2f max %.2f\n", overdrawSum_ / static_cast<double>(drawn_),
                     overdrawPeak_);
    if (rasterised_ >= 0)
        std::fprintf(out, "pictures rasterised %d from-cache %d\n", rasterised_, fromCache_);
    std::fflush(out);
}
