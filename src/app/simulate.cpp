#include "app/simulate.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "bot/summary.h"
#include "platform/report.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One process of the simulation: its arguments, where its battles and its messages go.
struct Job {
    int run = 0;
    std::vector<std::string> args;
    fs::path log, err;
    pid_t pid = 0;
    int code = -1;
    Clock::time_point started;
    bool stopped = false;  // still going at its time limit
    std::string failure;   // why it counts as failed; empty when it did not
};

bool Start(Job& job, const std::string& self) {
    std::vector<char*> argv;
    std::string program = self;
    argv.push_back(program.data());
    for (std::string& a : job.args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, job.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const int e = posix_spawn(&job.pid, self.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    job.started = Clock::now();
    return e == 0;
}

// The last non-empty line, or an empty string when the file is missing or blank.
std::string Tail(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// Lines that do not parse as an attempt are skipped, and a missing log gives an empty list, so a
// run that died early simply adds no battles.
std::vector<fm::Attempt> ReadLog(const fs::path& file) {
    std::vector<fm::Attempt> out;
    std::ifstream in(file);
    std::string line;
    fm::Attempt a;
    while (std::getline(in, line))
        if (ParseAttemptLine(line, a)) out.push_back(a);
    return out;
}

// Under a minute in seconds, otherwise minutes and padded seconds: 125 gives "2 min 05 s".
std::string Duration(double seconds) {
    char text[32];
    if (seconds < 60)
        std::snprintf(text, sizeof text, "%.0f s", seconds);
    else
        std::snprintf(text, sizeof text, "%d min %02d s", static_cast<int>(seconds) / 60,
                      static_cast<int>(seconds) % 60);
    return text;
}

// A save of a new game at `mission`, made from the game's own new-game save `fresh`.
bool SaveAt(const fs::path& fresh, int mission, const fs::path& to) {
    std::ifstream in(fresh);
    // With exceptions turned off, a missing or malformed file yields a discarded value, which the
    // is_object test below rejects.
    nlohmann::json save = nlohmann::json::parse(in, nullptr, false);
    if (!save.is_object() || !save.contains("curLevel")) return false;
    save["curLevel"] = mission;
    // The temporary stream closes at the end of this statement, so the save is complete before a
    // child opens it.
    std::ofstream(to) << save.dump(2) << "\n";
    return true;
}

}  // namespace

int Simulate(const SimulateOptions& o, const std::string& argv0, std::FILE* out) {
    std::error_code ec;
    std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec || self.empty()) self = argv0;
    const fs::path base = fs::temp_directory_path(ec);
    std::string tmpl = ((ec ? fs::path("/tmp") : base) / "fm_simulate_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        fm::Report("simulate", "no scratch folder under " + base.string());
        return 1;
    }
    const fs::path dir = tmpl;

    // Runs keep their saves in memory (a save on disk waits for the disk, and the bot never reads one
    // back): a passive run starts from the file made for it, which it only reads.
    auto common = [&](uint64_t seed) {
        std::vector<std::string> a = {"--headless", "--no-ads", "--seed", std::to_string(seed)};
        if (!o.assets.empty()) a.insert(a.end(), {"--assets", o.assets});
        return a;
    };
    std::vector<Job> jobs;
    if (o.passive) {
        // The game's own new-game save, set at each mission in turn.
        const fs::path fresh = dir / "new_game.json";
        Job make;
        make.args = common(o.seed);
        make.args.insert(make.args.end(), {"--prefs", fresh.string(), "--frames", "60"});
        make.err = dir / "new_game.err";
        int status = 0;
        if (!Start(make, self) || waitpid(make.pid, &status, 0) < 0 || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            fm::Report("simulate", "the game did not start to make a new-game save: " + Tail(make.err));
            fs::remove_all(dir, ec);
            return 1;
        }
        for (int m = o.firstMission; m <= o.lastMission; ++m)
            for (int r = 0; r < o.runs; ++r) {
                Job j;
                j.run = r;
                const std::string name = "m" + std::to_string(m) + "_r" + std::to_string(r);
                const fs::path prefs = dir / (name + ".json");
                if (!SaveAt(fresh, m, prefs)) {
                    fm::Report("simulate", "the new-game save " + fresh.string() + " has no curLevel");
                    fs::remove_all(dir, ec);
                    return 1;
                }
                j.args = common(o.seed + static_cast<uint64_t>(r));
                j.log = dir / (name + ".log");
                j.err = dir / (name + ".err");
                j.args.insert(j.args.end(),
                              {"--autoplay", "passive", "--autoplay-from", prefs.string(), "--autoplay-until",
                               std::to_string(m), "--autoplay-log", j.log.string()});
                jobs.push_back(std::move(j));
            }
    } else {
        for (int r = 0; r < o.runs; ++r) {
            Job j;
            j.run = r;
            const std::string name = "r" + std::to_string(r);
            j.args = common(o.seed + static_cast<uint64_t>(r));
            j.log = dir / (name + ".log");
            j.err = dir / (name + ".err");
            j.args.insert(j.args.end(), {"--autoplay", "full", "--autoplay-until",
                                         std::to_string(o.lastMission), "--autoplay-log", j.log.string()});
            jobs.push_back(std::move(j));
        }
    }

    const int width =
        o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const bool terminal = isatty(STDERR_FILENO);
    const Clock::time_point began = Clock::now();
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    int failed = 0;
    while (done < jobs.size()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < width) {
            if (!Start(jobs[next], self)) {
                fm::Report("simulate", "cannot start " + self);
                jobs[next].code = -1;
                jobs[next].failure = "could not be started";
                ++failed;
                ++done;
            } else {
                running[jobs[next].pid] = next;
            }
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid < 0) break;
        if (pid == 0) {
            // None has ended yet: a run still going at its time limit is stopped.
            for (const auto& [p, index] : running) {
                Job& j = jobs[index];
                if (!j.stopped && Clock::now() - j.started > std::chrono::seconds(o.limitSeconds)) {
                    j.stopped = true;
                    kill(p, SIGKILL);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        Job& job = jobs[it->second];
        running.erase(it);
        job.code =
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        if (job.stopped)
            job.failure = "stopped at its time limit of " + std::to_string(o.limitSeconds) + " s";
        else if (job.code != 0)
            job.failure = "ended with code " + std::to_string(job.code) + ": " + Tail(job.err);
        if (!job.failure.empty()) {
            ++failed;
            fm::Report("simulate", "run " + std::to_string(job.run) + " (seed " +
                                       std::to_string(o.seed + static_cast<uint64_t>(job.run)) + ") " +
                                       job.failure);
        }
        ++done;
        if (terminal) {
            const double gone = std::chrono::duration<double>(Clock::now() - began).count();
            const double left = gone / static_cast<double>(done) * static_cast<double>(jobs.size() - done);
            std::fprintf(stderr, "\r%zu of %zu runs done, %s gone, about %s left   ", done, jobs.size(),
                         Duration(gone).c_str(), Duration(left).c_str());
            std::fflush(stderr);
        }
    }
    if (terminal) std::fprintf(stderr, "\n");

    // The battles of each seed, in the order fought (a passive seed's missions are separate runs).
    std::vector<std::vector<fm::Attempt>> runs(static_cast<size_t>(o.runs));
    for (const Job& j : jobs) {
        std::vector<fm::Attempt> fought = ReadLog(j.log);
        auto& into = runs[static_cast<size_t>(j.run)];
        into.insert(into.end(), fought.begin(), fought.end());
    }
    fs::remove_all(dir, ec);

    const std::vector<fm::MissionSummary> rows = fm::Summarise(runs, o.firstMission, o.lastMission);
    std::fputs(fm::SummaryTable(rows).c_str(), stdout);
    if (!o.passive) {
        std::vector<double> retries;
        int through = 0;
        for (const auto& run : runs) {
            int lost = 0;
            bool won = false;
            for (const fm::Attempt& a : run) {
                lost += a.won ? 0 : 1;
                won = won || (a.won && a.mission == o.lastMission);
            }
            retries.push_back(lost);
            through += won ? 1 : 0;
        }
        std::printf("won mission %d: %d of %d runs; retries in all: median %.1f, most %.0f\n", o.lastMission,
                    through, o.runs, fm::Median(retries),
                    retries.empty() ? 0.0 : *std::max_element(retries.begin(), retries.end()));
    }
    if (failed) {
        std::printf("%d of %zu runs failed; the table holds the battles they fought before:\n", failed,
                    jobs.size());
        for (const Job& j : jobs)
            if (!j.failure.empty())
                std::printf("  run %d (seed %llu): %s\n", j.run,
                            static_cast<unsigned long long>(o.seed + static_cast<uint64_t>(j.run)),
                            j.failure.c_str());
    }
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("%zu runs in %.1f s, %d at once\n", jobs.size(), wall, width);
    if (out) {
        const std::string json = fm::SummaryJson(rows);
        if (std::fwrite(json.data(), 1, json.size(), out) != json.size() || std::fflush(out) != 0) {
            fm::Report("simulate", "cannot write " + o.out + ": " + std::strerror(errno));
            return 1;
        }
    }
    return failed ? 1 : 0;
}
