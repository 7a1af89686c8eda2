// Helpers of the real-window tests: a virtual X display for the whole test program, and child processes
// whose output goes to files.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace fm::test {

// True when `program` is found on PATH.
bool Installed(const std::string& program);

// One Xvfb for the test program, started on first use on a display number it picks itself, and stopped at
// exit (also when the test program dies: it gets a signal when its parent goes).
class VirtualDisplay {
  public:
    static VirtualDisplay& Get();
    bool ok() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N"
    const std::string& problem() const { return problem_; }
    ~VirtualDisplay();

  private:
    VirtualDisplay();
    pid_t pid_ = -1;
    std::string name_, problem_;
};

// A child process with extra environment, its output in files under `dir`. Killed if still running when
// the object goes.
class Process {
  public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::filesystem::path& dir);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Exit code; -1 after `seconds` (the process is then killed), -2 when it died of a signal.
    int Wait(double seconds);
    void Signal(int sig);
    bool Running();
    std::string Out() const;
    std::string Err() const;

  private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool done_ = false;
    std::filesystem::path out_, err_;
};

// Runs a short tool to the end and gives its standard output; empty with `ok` false on failure or timeout.
std::string RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env, double seconds,
                    bool* ok = nullptr);

// Polls `done` every 50 ms until it holds or `seconds` pass.
bool WaitUntil(const std::function<bool()>& done, double seconds);

struct Rgb {
    int r = 0, g = 0, b = 0;
};
std::ostream& operator<<(std::ostream& os, Rgb c);

// A PNG read back as pixels (ARGB, rows top to bottom).
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    bool Load(const std::string& file);
    Rgb At(int x, int y) const {
        const uint32_t p = px[static_cast<size_t>(y) * w + x];
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }
};

}  // namespace fm::test
