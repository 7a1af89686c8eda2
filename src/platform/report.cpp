#include "platform/report.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace fm {

namespace {
std::mutex g_mutex;  // sound threads may report too
std::string g_program;
ReportCapture* g_capture = nullptr;

std::string Line(std::string_view where, std::string_view problem) {
    std::string line;
    if (!g_program.empty()) line.append(g_program).append(": ");
    if (!where.empty()) line.append(where).append(": ");
    line.append(problem);
    return line;
}
}  // namespace

void SetProgramName(std::string name) {
    std::lock_guard lock(g_mutex);
    g_program = std::move(name);
}

void Report(std::string_view where, std::string_view problem) {
    std::lock_guard lock(g_mutex);
    if (g_capture) {
        g_capture->entries_.push_back({std::string(where), std::string(problem)});
        return;
    }
    const std::string line = Line(where, problem) + '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void Fatal(std::string_view where, std::string_view problem) {
    {
        std::lock_guard lock(g_mutex);
        const std::string line = Line(where, problem) + '\n';
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
    std::abort();
}

ReportCapture::ReportCapture() {
    std::lock_guard lock(g_mutex);
    outer_ = g_capture;
    g_capture = this;
}

ReportCapture::~ReportCapture() {
    std::lock_guard lock(g_mutex);
    // Captures end in the reverse order they began; one ended out of order still unhooks itself.
    ReportCapture** at = &g_capture;
    while (*at && *at != this) at = &(*at)->outer_;
    if (*at) *at = outer_;
}

std::string ReportCapture::text() const {
    std::lock_guard lock(g_mutex);
    std::string out;
    for (const Entry& e : entries_) out += Line(e.where, e.problem) + '\n';
    return out;
}

bool ReportCapture::Has(std::string_view part) const {
    std::lock_guard lock(g_mutex);
    for (const Entry& e : entries_)
        if (e.where.find(part) != std::string::npos || e.problem.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace fm
