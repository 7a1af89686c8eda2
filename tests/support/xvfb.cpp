#include "xvfb.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace fm::test {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<char*> Pointers(std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Forks a child that runs argv with extra environment, its output to the given files.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
            const std::string& err, int keepFd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the tests
#ifdef FM_TEST_CACHE
    // The programs' rasterised pictures go to the build's folder, not to the user's, unless a test says.
    putenv(strdup("XDG_CACHE_HOME=" FM_TEST_CACHE));
#endif
    for (const auto& e : env) putenv(strdup(e.c_str()));
    // Under the sanitizers the game in a real window is checked for memory errors but not for leaks:
    // X and D-Bus client libraries that SDL loads and unloads leave allocations at exit that no stack can
    // name. The engine's and the back end's own leaks are caught by the in-process tests.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
        const std::string opts = std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0";
        putenv(strdup(opts.c_str()));
    }
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int r = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o >= 0) dup2(o, 1);
    if (r >= 0) dup2(r, 2);
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    std::vector<std::string> args = argv;
    auto p = Pointers(args);
    execvp(p[0], p.data());
    _exit(127);
}

}  // namespace

bool Installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

VirtualDisplay& VirtualDisplay::Get() {
    static VirtualDisplay d;
    return d;
}

VirtualDisplay::VirtualDisplay() {
    if (!Installed("Xvfb")) {
        problem_ = "Xvfb is not installed (scripts/deps installs it)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        problem_ = "no pipe";
        return;
    }
    // Xvfb picks a free display number itself and writes it to the pipe once it takes connections.
    pid_ = Spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
        {}, "/dev/null", "/dev/null", fds[1]);
    close(fds[1]);
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        problem_ = "Xvfb did not start";
        return;
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::filesystem::path& dir)
    : out_(dir / "stdout.txt"), err_(dir / "stderr.txt") {
    pid_ = Spawn(argv, env, out_.string(), err_.string());
}

Process::~Process() {
    if (pid_ > 0 && !done_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
}

bool Process::Running() {
    if (done_ || pid_ <= 0) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
    return !done_;
}

int Process::Wait(double seconds) {
    if (!WaitUntil([&] { return !Running(); }, seconds)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        done_ = true;
        return -1;
    }
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    return -2;
}

void Process::Signal(int sig) {
    if (Running()) kill(pid_, sig);
}

std::string Process::Out() const {
    return ReadAll(out_);
}
std::string Process::Err() const {
    return ReadAll(err_);
}

std::string RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env, double seconds,
                    bool* ok) {
    TempDir dir;
    int code;
    std::string out;
    {
        Process p(argv, env, dir.path);
        code = p.Wait(seconds);
        out = p.Out();
    }
    if (ok) *ok = code == 0;
    return code == 0 ? out : std::string{};
}

bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool Picture::Load(const std::string& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    w = s->w;
    h = s->h;
    px.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[static_cast<size_t>(y) * w], static_cast<uint8_t*>(s->pixels) + y * s->pitch, w * 4u);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace fm::test
