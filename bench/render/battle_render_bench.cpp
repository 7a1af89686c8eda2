// Frames of a real battle in a real window (SDL back end), against a bare SDL2 loop drawing the same
// pictures in the same window. The battle runs in real time: every 1/60 s one frame of the game, then one
// frame of the bare loop, each timed on its own, then a wait for the next sixtieth; vsync and the
// engine's frame holding are off. The bare loop's pictures are gathered again every second, so that it
// draws what the battle shows. Run under a display: ./run --battle starts a virtual one.
//   battle_render_bench [--mission N] [--seconds S] [--window WxH]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../battle/campaign_run.h"
#include "bare_loop.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/sdl/sdl_window.h"

using namespace fm;
using namespace fm::bench;

int main(int argc, char** argv) {
    int mission = 12, seconds = 60, width = 1280, height = 720;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--mission")
            mission = std::atoi(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (a == "--window")
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    Random::Seed(7);
    SdlOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.maxFps = 0;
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
    StartMission(engine, mission);

    sdl::SpriteCache bareSprites(backend->renderer(), 256u << 20);
    sdl::FontFiles fonts;
    sdl::FindFonts("", fonts, error);
    sdl::TextCache bareTexts(backend->renderer(), fonts);

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const auto slot = std::chrono::microseconds(16667);
    // Through the black screen into the fight, both caches warm.
    BareScene bare;
    for (int i = 0; i < 240; ++i) {
        const auto start = Clock::now();
        engine.RunFrame();
        if (i % 60 == 59) bare = GatherBare(engine, *backend, bareSprites, bareTexts);
        if (i >= 180) BareFrame(backend->renderer(), bare);
        std::this_thread::sleep_until(start + slot);
    }
    std::vector<double> eng, raw;
    size_t pictures = 0;
    int batches = 0, frames = 0;
    for (; frames < seconds * 60 && GameManager::instance->isPlay; ++frames) {
        const auto start = Clock::now();
        engine.RunFrame();
        const auto t1 = Clock::now();
        eng.push_back(ms(t1 - start));
        batches = std::max(batches, backend->drawStats().batches);
        if (frames % 60 == 0) {
            bare = GatherBare(engine, *backend, bareSprites, bareTexts);
            pictures = std::max(pictures, bare.sprites.size() + bare.texts.size());
        }
        const auto t2 = Clock::now();
        BareFrame(backend->renderer(), bare);
        raw.push_back(ms(Clock::now() - t2));
        std::this_thread::sleep_until(start + slot);
    }
    const Stats e = Summarise(eng), s = Summarise(raw);
    std::printf("battle render bench: Stage_%d, %dx%d, renderer %s, %d frames (%.1f s of the battle)%s\n",
                mission, width, height, backend->rendererName(), frames, frames / 60.0,
                GameManager::instance->isPlay ? "" : ", to its end");
    std::printf("%-10s %10s %10s %10s %12s\n", "", "mean ms", "p50 ms", "p99 ms", "draw calls");
    std::printf("%-10s %10.3f %10.3f %10.3f %12d\n", "engine", e.mean, e.p50, e.p99, batches);
    std::printf("%-10s %10.3f %10.3f %10.3f %12zu\n", "bare SDL", s.mean, s.p50, s.p99, pictures);
    std::printf("engine / bare: %.3f (mean), %.3f (p99)\n", e.mean / s.mean, e.p99 / s.p99);
    return 0;
}
