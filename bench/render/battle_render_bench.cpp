// Frames of a real battle in a real window (SDL back end), against a bare SDL2 loop drawing the same
// pictures in the same window. The battle runs in real time: every 1/60 s one frame of the game, then one
// frame of the bare loop, each timed on its own, then a wait for the next sixtieth; vsync and the
// engine's frame holding are off. The bare loop's pictures are gathered again every second, so that it
// draws what the battle shows. Each battle's overdraw (how many times over its frames fill the window) is
// given beside it. Run under a display: ./run --battle starts a virtual one.
//   battle_render_bench [--mission N|all] [--seconds S] [--window WxH] [--paced]
//   --seconds: may have a fraction (0.5); at least one frame's, 1/60 s
//   --mission all: every mission in turn, one line each, and the one whose frames fill the most
//   --paced: the game as it is played (vsync on, frames held to 60 a second where the display does not
//            pace them), present to present, in blocks alternating with a bare vsync loop (clear and
//            present, held the same way) in the same window
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../battle/campaign_run.h"
#include "bare_loop.h"
#include "content/scenes.h"
#include "core/campaign.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/sdl/sdl_window.h"

using namespace fm;
using namespace fm::bench;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
constexpr auto kSlot = std::chrono::microseconds(16667);

struct Fill {
    double sum = 0, peak = 0;
    int frames = 0;
    void Add(double overdraw) {
        sum += overdraw;
        peak = std::max(peak, overdraw);
        ++frames;
    }
    double mean() const { return frames ? sum / frames : 0; }
};

struct Battle {
    Stats engine{}, bare{};
    Fill fill;
    int frames = 0, batches = 0;
    size_t pictures = 0;
    bool ended = false;  // the battle was over before the time was up
};

// Mission `n` from the map, through the black screen into the fight, then `seconds` of it: the engine's
// frame and, with `bare`, the bare loop's beside it.
Battle Fight(Engine& engine, SdlBackend& backend, int n, double seconds, bool bare) {
    Time::SetTimeScale(1);  // the last mission's tutorial or report may have stopped it
    StartMission(engine, n);
    sdl::SpriteCache bareSprites(backend.renderer(), 256u << 20);
    sdl::FontFiles fonts;
    std::string error;
    sdl::FindFonts("", fonts, error);
    sdl::TextCache bareTexts(backend.renderer(), fonts);
    BareScene scene;
    for (int i = 0; i < 240; ++i) {
        const auto start = Clock::now();
        engine.RunFrame();
        if (bare && i % 60 == 59) scene = GatherBare(engine, backend, bareSprites, bareTexts);
        if (bare && i >= 180) BareFrame(backend.renderer(), scene);
        std::this_thread::sleep_until(start + kSlot);
    }
    Battle out;
    std::vector<double> eng, raw;
    const int last = static_cast<int>(seconds * 60);
    for (; out.frames < last && GameManager::instance->isPlay; ++out.frames) {
        const auto start = Clock::now();
        engine.RunFrame();
        const auto t1 = Clock::now();
        eng.push_back(Ms(t1 - start));
        out.batches = std::max(out.batches, backend.drawStats().batches);
        out.fill.Add(backend.drawStats().overdraw);
        if (bare) {
            if (out.frames % 60 == 0) {
                scene = GatherBare(engine, backend, bareSprites, bareTexts);
                out.pictures = std::max(out.pictures, scene.sprites.size() + scene.texts.size());
            }
            const auto t2 = Clock::now();
            BareFrame(backend.renderer(), scene);
            raw.push_back(Ms(Clock::now() - t2));
        }
        std::this_thread::sleep_until(start + kSlot);
    }
    out.ended = !GameManager::instance->isPlay;
    if (!eng.empty()) out.engine = Summarise(eng);
    if (!raw.empty()) out.bare = Summarise(raw);
    return out;
}

// As the back end holds a frame where the display does not pace them: to the next sixtieth, no rush to
// catch up when late.
void Hold(double& next) {
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    const double period = 1.0 / 60.0;
    if (next <= 0 || now > next + period) next = now;
    next += period;
    if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
}

int Paced(Engine& engine, SdlBackend& backend, int n, double seconds, int width, int height) {
    StartMission(engine, n);
    for (int i = 0; i < 240; ++i) engine.RunFrame();
    SDL_Renderer* r = backend.renderer();
    std::vector<double> eng, raw;
    Fill fill;
    double next = 0;
    const int blocks = std::max(1, static_cast<int>(seconds));
    for (int b = 0; b < blocks && GameManager::instance->isPlay; ++b) {
        // A block of each, 60 frames, timed from the start of one frame to the start of the next; the
        // first of each block follows the other loop's last and is not counted.
        auto last = Clock::now();
        for (int i = 0; i <= 60 && GameManager::instance->isPlay; ++i) {
            engine.RunFrame();
            const auto now = Clock::now();
            if (i > 0) eng.push_back(Ms(now - last));
            fill.Add(backend.drawStats().overdraw);
            last = now;
        }
        last = Clock::now();
        for (int i = 0; i <= 60; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
            if (backend.holdingFrames()) Hold(next);
            const auto now = Clock::now();
            if (i > 0) raw.push_back(Ms(now - last));
            last = now;
        }
    }
    if (eng.empty() || raw.empty()) {
        std::fprintf(stderr, "battle_render_bench: Stage_%d ended before a block was timed\n", n);
        return 1;
    }
    const Stats e = Summarise(eng), s = Summarise(raw);
    std::printf("battle render bench, paced: Stage_%d, %dx%d, renderer %s, %zu frames of each; %s\n", n,
                width, height, backend.rendererName(), eng.size(),
                backend.holdingFrames() ? "the display does not pace frames: both held to 60 a second"
                                        : "vsync paces both");
    std::printf("%-12s %10s %10s %10s\n", "", "mean ms", "p50 ms", "p99 ms");
    std::printf("%-12s %10.3f %10.3f %10.3f\n", "engine", e.mean, e.p50, e.p99);
    std::printf("%-12s %10.3f %10.3f %10.3f\n", "bare vsync", s.mean, s.p50, s.p99);
    std::printf("engine / bare vsync: %.3f (p99); overdraw mean %.2f max %.2f\n", e.p99 / s.p99, fill.mean(),
                fill.peak);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int mission = 12, width = 1280, height = 720;
    double seconds = 60;
    bool all = false, paced = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--paced") {
            paced = true;
        } else if (a == "--mission" && value) {
            const std::string v = argv[++i];
            all = v == "all";
            if (!all) mission = std::atoi(v.c_str());
        } else if (a == "--seconds" && value) {
            seconds = std::strtod(argv[++i], nullptr);
        } else if (a == "--window" && value) {
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        } else {
            std::fprintf(stderr, "battle_render_bench: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    // At least one frame is measured: the summary of none has nothing to show.
    if (!(seconds * 60 >= 1) || seconds > 1e6) {
        std::fprintf(stderr, "battle_render_bench: --seconds wants a length of at least one frame, 1/60 s\n");
        return 2;
    }
    Random::Seed(7);
    SdlOptions o;
    o.width = width;
    o.height = height;
    if (!paced) {
        o.vsync = false;
        o.maxFps = 0;
    }
    o.title = "Forward March battle bench";
    std::string error;
    auto backend = SdlBackend::Open(o, error);
    if (!backend) {
        std::fprintf(stderr, "battle_render_bench: %s\n", error.c_str());
        return 1;
    }
    PreferencesStore prefs;  // in memory: a new game
    Engine engine(*backend, prefs);
    RegisterScenes(engine);
    engine.StartIn("Loader");
    for (int i = 0; i < 1200 && (engine.sceneName() != "Map" || i < 300); ++i) engine.RunFrame();

    if (paced) return Paced(engine, *backend, mission, seconds, width, height);

    if (all) {
        std::printf("battle render bench: every mission, %dx%d, renderer %s, %g s of each\n", width, height,
                    backend->rendererName(), seconds);
        std::printf("%-10s %14s %13s %10s %10s\n", "", "overdraw mean", "overdraw max", "p50 ms", "p99 ms");
        int busiest = 0;
        double most = -1;
        for (int n = 0; n < kMissionCount; ++n) {
            const Battle b = Fight(engine, *backend, n, seconds, false);
            std::printf("Stage_%-4d %14.2f %13.2f %10.3f %10.3f%s\n", n, b.fill.mean(), b.fill.peak,
                        b.engine.p50, b.engine.p99, b.ended ? "  (ended early)" : "");
            std::fflush(stdout);
            if (b.fill.mean() > most) {
                most = b.fill.mean();
                busiest = n;
            }
        }
        std::printf("the most filled: Stage_%d, overdraw mean %.2f\n", busiest, most);
        return 0;
    }

    const Battle b = Fight(engine, *backend, mission, seconds, true);
    std::printf("battle render bench: Stage_%d, %dx%d, renderer %s, %d frames (%.1f s of the battle)%s\n",
                mission, width, height, backend->rendererName(), b.frames, b.frames / 60.0,
                b.ended ? ", to its end" : "");
    std::printf("%-10s %10s %10s %10s %12s\n", "", "mean ms", "p50 ms", "p99 ms", "draw calls");
    std::printf("%-10s %10.3f %10.3f %10.3f %12d\n", "engine", b.engine.mean, b.engine.p50, b.engine.p99,
                b.batches);
    std::printf("%-10s %10.3f %10.3f %10.3f %12zu\n", "bare SDL", b.bare.mean, b.bare.p50, b.bare.p99,
                b.pictures);
    std::printf("engine / bare: %.3f (mean), %.3f (p99)\n", b.engine.mean / b.bare.mean,
                b.engine.p99 / b.bare.p99);
    std::printf("overdraw mean %.2f max %.2f\n", b.fill.mean(), b.fill.peak);
    return 0;
}
