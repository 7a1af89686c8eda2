// Every command that README.md and docs/ write runs, as written or in a short form of it, from the source
// tree against this build folder (the build/ the documents name): a document that goes stale fails here.
// The short form is the written text with a few words replaced (a placeholder, a file put in a scratch
// folder, fewer runs) and a few arguments added (a benchmark's filter); it is spelled out below next to the
// written text, so the written text must stay as it is for the entry to match. Lines that need root or a
// fresh machine (installing the .deb, the test command itself) are run as written by the scripts named. A
// server runs on a port of its own until it answers, and is stopped then.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "doc_text.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace fm::docs;

const fs::path kSource = FM_SOURCE_DIR;
const fs::path kBuild = FM_BUILD_DIR;

struct Way {
    std::string written;                                     // the command as the documents write it
    std::vector<std::pair<std::string, std::string>> edits;  // the short form: each word replaced once
    std::string append;                                      // arguments added at its end
    std::string before;                                      // shell run first (the files it reads)
    std::string shows;                                       // text its output must hold
    std::string after;                                       // shell that must succeed afterwards
    std::string ranBy;   // not run here: the script that runs it as written (it holds the text verbatim)
    bool names = false;  // names a program or a mode that another line runs: its program must exist
    std::string serves;  // a server: run with --port P until http://127.0.0.1:P<serves> answers (`shows`)
};

// The first step of the README's "Making a mission", as it writes it.
const char* const kCopyContent =
    R"sh(rm -rf ~/my-missions && cp -r "$(forward-march --version | sed -n 's/^content: //p')" ~/my-missions)sh";

// In the order they run: an install before its uninstall, a report before its chart.
const std::vector<Way> kWays = {
    {.written = "scripts/deps"},
    {.written = "scripts/play", .append = " --frames 30"},  // in a window on the virtual display
    {.written = "scripts/play --window 1920x1080", .append = " --headless --frames 2"},
    {.written = "scripts/test", .ranBy = "scripts/fresh-test"},
    {.written = "scripts/fresh-test", .ranBy = ".ci/run"},  // as root, for half an hour: CI's own command
    {.written = ".ci/run", .names = true},
    {.written = "scripts/format", .names = true},  // it rewrites the sources; the check below runs
    {.written = "scripts/format --check", .ranBy = "scripts/test"},

    {.written = R"sh(cmake -S . -B build -DCMAKE_BUILD_TYPE=Release && cmake --build build -j"$(nproc)")sh"},
    {.written = "sudo cmake --install build --prefix /usr/local",
     .edits = {{"sudo ", ""}, {"/usr/local", R"("$SCRATCH/usr-local")"}},
     .after =
         R"("$SCRATCH/usr-local/bin/forward-march" --version | grep -qF "content: $SCRATCH/usr-local/share")"},
    {.written = "sudo cmake --build build --target uninstall",
     .edits = {{"sudo ", ""}},
     .after = R"(! test -e "$SCRATCH/usr-local/bin/forward-march")"},
    {.written = "cmake --install build --prefix ~/.local",
     .after =
         R"(~/.local/bin/forward-march --version | grep -qF "content: $HOME/.local/share/forward-march")"},
    {.written = "cmake --install", .names = true},
    {.written = "cd build && cpack -G DEB",
     .append = R"( -B "$SCRATCH/deb")",
     .after = R"(test -f "$SCRATCH/deb/forward-march_0.1_amd64.deb")"},
    {.written = "cpack -G DEB", .names = true},
    {.written = "apt-get update && apt-get install ./forward-march_0.1_amd64.deb",
     .ranBy = "scripts/fresh-test"},
    {.written = "sudo apt-get update && sudo apt-get install ./forward-march_0.1_amd64.deb",
     .ranBy = "scripts/fresh-test"},
    {.written = "sudo apt remove forward-march", .ranBy = "scripts/fresh-test"},
    {.written = "sudo", .names = true},

    {.written = "forward-march", .names = true},
    {.written = "forward-march --version", .shows = "content: "},
    {.written = "forward-march --check-missions", .shows = "every mission is good"},
    {.written = "forward-march --check-missions --assets DIR",
     .edits = {{"DIR", R"("$SCRATCH/assets")"}},
     .before = R"(cp -r assets "$SCRATCH/assets")",
     .shows = "every mission is good"},
    {.written = "forward-march --help", .shows = "usage: forward-march"},
    // Making a mission: the copy of the content as the walk-through's first step makes it.
    {.written = "forward-march --check-missions --assets ~/my-missions",
     .before = kCopyContent,
     .shows = "every mission is good"},
    {.written = "forward-march --mission 3 --assets ~/my-missions --watch",
     .append = " --frames 60"},                            // a window
    {.written = "forward-march --mission 3 --assets DIR",  // headless, on to the battle
     .edits = {{"DIR", "~/my-missions"}},
     .append = R"( --headless --frames 300 --dump-state "$SCRATCH/mission.json")",
     .before = kCopyContent,
     .after = R"(grep -q '"scene": *"Stage_3"' "$SCRATCH/mission.json")"},
    {.written = "forward-march --mission 3 --assets DIR --watch",
     .edits = {{"DIR", "~/my-missions"}},
     .append = " --frames 60"},
    {.written = "forward-march --headless --script FILE",
     .edits = {{"FILE", R"("$SCRATCH/script.txt")"}},
     .before = R"(printf 'frames 2\nquit\n' >"$SCRATCH/script.txt")"},
    {.written = "forward-march --autoplay", .append = " --frames 60"},  // the demo, in a window
    {.written = "forward-march --headless --autoplay --prefs P",
     .edits = {{"P", R"("$SCRATCH/autoplay.json")"}}},
    {.written = "forward-march --headless --autoplay --seed 1"},
    {.written = "forward-march --simulate 32 --simulate-out report.json",
     .edits = {{"32", "2"}, {"report.json", R"("$SCRATCH/report.json")"}},
     .after = R"(test -s "$SCRATCH/report.json")"},
    {.written = "tools/balance report.json balance.png",
     .edits = {{"report.json", R"("$SCRATCH/report.json")"}, {"balance.png", R"("$SCRATCH/balance.png")"}},
     .after = R"(test -s "$SCRATCH/balance.png")"},
    {.written = "build/src/app/forward-march --simulate 32 --seed 1 --simulate-out docs/balance/report.json",
     .edits = {{"32", "2"}, {"docs/balance/report.json", R"("$SCRATCH/balance.json")"}},
     .after = R"(test -s "$SCRATCH/balance.json")"},
    {.written = "build/src/app/forward-march --simulate 32 --seed 1 --autoplay passive",
     .edits = {{"32", "2"}}},
    {.written = "tools/balance docs/balance/report.json docs/balance/chart.png",
     .edits = {{"docs/balance/chart.png", R"("$SCRATCH/chart.png")"}},
     .after = R"(test -s "$SCRATCH/chart.png")"},
    {.written = "tools/balance REPORT.json [CHART.png]",
     .edits = {{"REPORT.json", "docs/balance/report.json"}, {"[CHART.png]", R"("$SCRATCH/chart2.png")"}},
     .after = R"(test -s "$SCRATCH/chart2.png")"},
    {.written = "tools/balance FILE",
     .edits = {{"FILE", R"("$SCRATCH/file.json")"}},
     .before = R"(cp docs/balance/report.json "$SCRATCH/file.json")",
     .after = R"(test -s "$SCRATCH/file.png")"},
    {.written = "tools/balance", .names = true},

    {.written = "cmake --build build --target platform_bench && build/bench/platform/platform_bench",
     .append = " '--benchmark_filter=^BM_BusyFrame$' --benchmark_min_time=0.001"},
    {.written = "bench/render/run", .append = " -- --blocks 1 --frames-per-block 5"},
    {.written = "bench/render/run --battle", .names = true},
    {.written = "bench/render/run --battle -- --mission N",
     .edits = {{"N", "3"}},
     .append = " --seconds 0.5"},
    {.written = "bench/render/startup", .append = " -- --runs 1 --frames 30"},
    {.written = "build/bench/app/start_bench up"},
    {.written = "build/bench/render/world_bench", .append = " --benchmark_min_time=0.001"},
    {.written = "bench/bot/run [build] [-- --cores 5-9]",
     .edits = {{"[build] [-- --cores 5-9]", "-- --runs 2 --rounds 1"}}},
    {.written = "bench/bot/run", .names = true},

    // The web build: the test command builds it first (as written, beside the build/ it takes the sounds
    // from); the server's own run makes its sounds and icons in a small build of its own.
    {.written = "scripts/web --build", .ranBy = "scripts/test"},
    {.written = "scripts/web", .shows = "forward-march.js", .serves = "/"},
    {.written = "apt-get source", .names = true},  // scripts/web fetches the libraries' sources so
    {.written = "bench/web/run [size] [startup] [battle] [bot]",
     .edits = {{"[size] [startup] [battle] [bot]", "size startup battle bot --runs 1 --seconds 1"}}},
    {.written = "bench/web/run", .names = true},
};

// A port no one listens on now, from the system.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), n) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0;
    if (fd >= 0) close(fd);
    return ok ? ntohs(a.sin_port) : 0;
}

// The shell that runs a server in a session of its own, waits (while it builds, less long than the test
// waits for the shell) until `path` answers, prints the answer and stops the server and all it started.
std::string Served(const std::string& command, const std::string& path, int port, const fs::path& dir) {
    const std::string p = std::to_string(port), log = "'" + (dir / "served.log").string() + "'";
    return "setsid " + command + " --port " + p + " >" + log + " 2>&1 </dev/null &\n" +
           "server=$!\n"
           "trap 'kill -TERM -- -$server 2>/dev/null || true' EXIT\n"
           "get() { exec 3<>/dev/tcp/127.0.0.1/" +
           p + " && printf 'GET " + path +
           " HTTP/1.0\\r\\n\\r\\n' >&3 && cat <&3; }\n"
           "until page=$(get 2>/dev/null) && [ -n \"$page\" ]; do\n"
           "  kill -0 $server 2>/dev/null || { cat " +
           log +
           "; echo 'the server ended'; exit 98; }\n"
           "  [ $SECONDS -lt 270 ] || { cat " +
           log +
           "; echo 'no answer in 270 s'; exit 97; }\n"
           "  sleep 0.2\n"
           "done\n"
           "cat " +
           log + "; printf '%s\\n' \"$page\"\n";
}

// The short form of a written command, or "" with `problem` set when an edit no longer fits it.
std::string ShortForm(const Way& w, std::string& problem) {
    std::string text = w.written;
    for (const auto& [from, to] : w.edits) {
        const size_t at = text.find(from);
        if (at == std::string::npos) {
            problem = "\"" + from + "\" is not in it";
            return "";
        }
        text.replace(at, from.size(), to);
    }
    return text + w.append;
}

// The developer's own install manifest (what their uninstall removes) survives the installs run here.
class KeptFile {
  public:
    explicit KeptFile(fs::path p) : path_(std::move(p)), had_(fs::exists(path_)), bytes_(ReadFile(path_)) {}
    ~KeptFile() {
        std::error_code ec;
        if (!had_) {
            fs::remove(path_, ec);
            return;
        }
        std::ofstream(path_, std::ios::binary) << bytes_;
    }

  private:
    fs::path path_;
    bool had_;
    std::string bytes_;
};

TEST(DocumentedCommands, EachRunsAsWritten) {
    std::vector<std::string> problems;
    const std::vector<Command> documented = DocumentedCommands(kSource, problems);
    for (const std::string& p : problems) ADD_FAILURE() << p;

    std::map<std::string, const Way*> ways;
    for (const Way& w : kWays) ways[w.written] = &w;
    std::set<std::string> written;
    for (const Command& c : documented) {
        written.insert(c.text);
        EXPECT_TRUE(ways.count(c.text))
            << c.where << ": `" << c.text << "` is a new command: add how it runs to kWays in " << __FILE__;
    }
    for (const Way& w : kWays)
        EXPECT_TRUE(written.count(w.written))
            << "`" << w.written << "` is no longer documented: take it out of kWays";

    auto& display = fm::test::VirtualDisplay::Get();
    ASSERT_TRUE(display.ok()) << display.problem();
    const TempDir scratch("fm_docs");
    const fs::path home = scratch / "home";
    fs::create_directories(home);
    const KeptFile manifest(kBuild / "install_manifest.txt");
    const char* path = std::getenv("PATH");
    const std::vector<std::string> env = {
        "PATH=" + (kBuild / "src" / "app").string() + ":" + (path ? path : "/usr/bin:/bin"),
        "SCRATCH=" + scratch.path.string(),
        "HOME=" + home.string(),
        "XDG_DATA_HOME=" + (home / ".local" / "share").string(),
        "XDG_CACHE_HOME=" + (home / ".cache").string(),
        "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "DISPLAY=" + display.name(),
        "SDL_AUDIODRIVER=dummy",
    };

    int n = 0;
    for (const Way& w : kWays) {
        if (!written.count(w.written)) continue;
        SCOPED_TRACE("`" + w.written + "`");
        if (!w.ranBy.empty()) {
            EXPECT_NE(ReadFile(kSource / w.ranBy).find(w.written), std::string::npos)
                << w.ranBy << " does not run it as written";
            continue;
        }
        if (w.names) {
            const std::string program = w.written.substr(0, w.written.find(' '));
            const bool built = program == "forward-march" && fs::exists(kBuild / "src" / "app" / program);
            EXPECT_TRUE(built || IsCommandWord(program, kSource)) << program << " is not there";
            continue;
        }
        std::string problem;
        const std::string command = ShortForm(w, problem);
        ASSERT_TRUE(problem.empty()) << problem;
        const int port = w.serves.empty() ? 0 : FreePort();
        ASSERT_TRUE(w.serves.empty() || port != 0) << "no free port";
        const fs::path dir = scratch / ("run" + std::to_string(++n));
        fs::create_directories(dir);
        // Exit code 99: the command ran, but what it should have left is not there.
        const std::string script = "set -e\ncd '" + kSource.string() + "'\n" + w.before + "\n" +
                                   (port ? Served(command, w.serves, port, dir) : command + "\n") +
                                   (w.after.empty() ? "" : "( " + w.after + " ) || exit 99\n");
        const auto start = std::chrono::steady_clock::now();
        fm::test::Process run({"bash", "-c", script}, env, dir);
        const int code = run.Wait(300);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "%6.1f s  %s%s\n", seconds, command.c_str(),
            port ? (" --port " + std::to_string(port) + ", until " + w.serves + " answers").c_str() : "");
        const std::string output = run.Out() + run.Err();
        EXPECT_EQ(code, 0) << command << (code == 99 ? "\nthen failed: " + w.after : "") << "\n" << output;
        if (!w.shows.empty()) {
            EXPECT_NE(output.find(w.shows), std::string::npos) << command << "\n" << output;
        }
    }
}

}  // namespace
