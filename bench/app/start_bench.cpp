// What the start of a run costs, one case per process (the most memory a process held is its own):
//
//   start_bench up          32 MB of `up` lines, read as --script reads them: the memory they hold
//                           once read and at most while read, as a multiple of the file, and the time
//   start_bench window      the same for 32 MB of a window's recording (`frame N SECONDS`, `move X Y`)
//   start_bench saves       a recording made on a save of 220 000 keys: seconds from the start of the
//                           run to its first frame, headless
//   start_bench session     the bot's whole campaign headless, as `--headless --autoplay` plays it: the
//                           bytes of the session the recorder keeps for F9 (none: F9 cannot come there)
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "platform/engine.h"
#include "platform/report.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Resident memory now, in bytes.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double PeakBytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss) * 1024.0;
}

std::string Scratch(const std::string& name) {
    return "/tmp/fm_start_bench_" + std::to_string(getpid()) + "_" + name;
}

void ReadScript(const char* what, const std::string& text) {
    const std::string file = Scratch("script.txt");
    std::ofstream(file) << text;
    const double fileBytes = static_cast<double>(text.size());
    const double before = ResidentBytes(), peakBefore = PeakBytes();
    const Clock::time_point start = Clock::now();
    double held = 0, peak = 0, seconds = 0;
    {
        ScriptRunner script;
        std::string error;
        bool unreadable = false;
        if (!script.Load(file, error, unreadable)) std::fprintf(stderr, "start_bench: %s\n", error.c_str());
        seconds = Seconds(start);
        held = ResidentBytes() - before;
        peak = PeakBytes() - peakBefore;
    }
    std::remove(file.c_str());
    std::printf(
        "script %s: file %.1f MB, held %.1f MB (%.1f times the file), at most %.1f MB (%.1f times) "
        "while read, in %.2f s\n",
        what, fileBytes / 1e6, held / 1e6, held / fileBytes, peak / 1e6, peak / fileBytes, seconds);
}

constexpr size_t kScriptBytes = 32u << 20;

void UpLines() {
    std::string up;
    up.reserve(kScriptBytes + 3);
    while (up.size() < kScriptBytes) up += "up\n";
    ReadScript("of up lines", up);
}

void WindowRecording() {
    constexpr size_t kBytes = kScriptBytes;
    std::string window = "recording 1\n";
    window.reserve(kBytes + 64);
    for (long frame = 1; window.size() < kBytes; ++frame)
        window += "frame " + std::to_string(frame) + " 0.016702\nmove " + std::to_string(100 + frame % 900) +
                  ".5 480.25\n";
    window += "quit\n";
    ReadScript("of a window's recording", window);
}

// Runs the program's steps in this process up to and including its first frame.
double StartToFirstFrame(const std::vector<std::string>& args) {
    const Clock::time_point start = Clock::now();
    const CommandLine line = ParseCommandLine(args);
    AppRun run(AppSetup::From(line.options, {}), "forward-march");
    for (auto step :
         {&AppRun::Content, &AppRun::Inputs, &AppRun::OpenBackend, &AppRun::Preferences, &AppRun::Drivers})
        if ((run.*step)()) {
            std::fprintf(stderr, "start_bench: the run did not start\n");
            return -1;
        }
    run.Frame();
    return Seconds(start);
}

void Saves() {
    constexpr int kKeys = 220'000;
    std::string text = "recording 1\nseed 1\n";
    for (int i = 0; i < kKeys; ++i)
        text += "save \"key" + std::to_string(i) + "\" int " + std::to_string(i) + "\n";
    text += "frame 2\nquit\n";
    const std::string file = Scratch("saves.txt");
    std::ofstream(file) << text;
    const double seconds = StartToFirstFrame({"--headless", "--script", file, "--frames", "1"});
    std::remove(file.c_str());
    std::printf("saves: a recording on %d keys (%.1f MB) is at its first frame after %.2f s\n", kKeys,
                static_cast<double>(text.size()) / 1e6, seconds);
}

void Session() {
    const std::string file = Scratch("session.txt");
    const CommandLine line = ParseCommandLine({{"--headless", "--autoplay", "--record", file}});
    AppRun run(AppSetup::From(line.options, {}), "forward-march");
    for (auto step :
         {&AppRun::Content, &AppRun::Inputs, &AppRun::OpenBackend, &AppRun::Preferences, &AppRun::Drivers})
        if ((run.*step)()) return;
    const double before = ResidentBytes();
    const Clock::time_point start = Clock::now();
    run.Run();
    const uint64_t frames = run.engine()->clock().frame;
    const double grown = ResidentBytes() - before, seconds = Seconds(start);
    run.ExitCode();
    std::ifstream recorded(file, std::ios::ate | std::ios::binary);
    const double written = static_cast<double>(recorded.tellg());
    std::remove(file.c_str());
    std::printf(
        "session: the bot's campaign, %llu frames in %.1f s; the recording %.2f MB (the session F9 "
        "would keep); kept for F9 %zu bytes; resident memory grew %.1f MB over the run\n",
        static_cast<unsigned long long>(frames), seconds, written / 1e6, run.keptSessionBytes(), grown / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    fm::SetProgramName("start_bench");
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "up") {
        UpLines();
    } else if (what == "window") {
        WindowRecording();
    } else if (what == "saves") {
        Saves();
    } else if (what == "session") {
        Session();
    } else {
        std::fprintf(stderr, "usage: start_bench up|window|saves|session\n");
        return 2;
    }
    return 0;
}
