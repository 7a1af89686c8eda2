// One frame of 500 sprites and 50 texts drawn through the engine (SDL back end, a real window) against a
// bare SDL2 loop drawing the same textures in the same window. Blocks of frames alternate so both see the
// same machine; vsync and frame holding are off. Run under a display: ./run starts a virtual one.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bare_loop.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui.h"

namespace {

using namespace fm;
using namespace fm::bench;

constexpr int kSprites = 500;
constexpr int kTexts = 50;
const char* const kPictures[] = {"Demo/Soldier", "Demo/Enemy", "Demo/Crate", "UI/IconCoin", "UI/IconStar"};

void BuildScene() {
    Engine& e = Engine::Current();
    auto& camObj = e.CreateObject("MainCamera");
    camObj.tag = "MainCamera";
    camObj.SetPosition({0, 0, -10});
    auto& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 5;
    cam.background = Color::Rgb(0x7FB2D6);
    for (int i = 0; i < kSprites; ++i) {
        auto& o = e.CreateObject("Sprite");
        o.SetPosition({Random::Range(-8.5f, 8.5f), Random::Range(-4.5f, 4.5f), Random::Range(0, 4) * 1.0f});
        const float s = Random::Range(0.4f, 0.9f);
        o.SetLocalScale({s, s, 1});
        if (i % 4 == 0) o.SetLocalEulerAngles({0, 0, Random::Range(-30.0f, 30.0f)});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(kPictures[Random::Range(0, 5)]);
        r.flipX = i % 3 == 0;
    }
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < kTexts; ++i) {
        auto& o = e.CreateObject("Text", &canvas);
        auto& rect = o.AddComponent<UIRect>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.size = {360, 60};
        o.SetLocalPosition({float(i % 5) * 380 + 20, float(i / 5) * 100 + 40, 0});
        auto& t = o.AddComponent<UIText>();
        t.text = (i % 2 ? "Score " : "Счёт ") + std::to_string(1000 + i * 37);
        t.fontSize = 36;
        t.bold = i % 3 == 0;
        t.outline = i % 4 == 0;
        t.alignment = TextAnchor::Left;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int blocks = 20, perBlock = 50, width = 1280, height = 720;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--blocks")
            blocks = std::atoi(argv[i + 1]);
        else if (a == "--frames-per-block")
            perBlock = std::atoi(argv[i + 1]);
        else if (a == "--window")
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    Random::Seed(7);
    SdlOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.maxFps = 0;
    o.title = "Forward March render bench";
    std::string error;
    auto backend = SdlBackend::Open(o, error);
    if (!backend) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    PreferencesStore prefs;
    Engine engine(*backend, prefs);
    engine.RegisterScene("Bench", BuildScene);
    engine.StartIn("Bench");

    sdl::SpriteCache bareSprites(backend->renderer(), 256u << 20);
    sdl::FontFiles fonts;
    sdl::FindFonts("", fonts, error);
    sdl::TextCache bareTexts(backend->renderer(), fonts);
    const BareScene bareScene = GatherBare(engine, *backend, bareSprites, bareTexts);

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    // Warm up both: caches filled, the driver settled.
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame();
        BareFrame(backend->renderer(), bareScene);
    }
    std::vector<double> eng, bare;
    int batches = 0;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < perBlock; ++i) {
            const auto t0 = Clock::now();
            engine.RunFrame();
            eng.push_back(ms(Clock::now() - t0));
        }
        batches = backend->drawStats().batches;
        for (int i = 0; i < perBlock; ++i) {
            const auto t0 = Clock::now();
            BareFrame(backend->renderer(), bareScene);
            bare.push_back(ms(Clock::now() - t0));
        }
    }
    const Stats e = Summarise(eng), s = Summarise(bare);
    std::printf("render bench: %d sprites, %d texts, %dx%d, renderer %s, %d x %d frames each\n", kSprites,
                kTexts, width, height, backend->rendererName(), blocks, perBlock);
    std::printf("%-10s %10s %10s %10s %12s\n", "", "mean ms", "p50 ms", "p99 ms", "draw calls");
    std::printf("%-10s %10.3f %10.3f %10.3f %12d\n", "engine", e.mean, e.p50, e.p99, batches);
    std::printf("%-10s %10.3f %10.3f %10.3f %12d\n", "bare SDL", s.mean, s.p50, s.p99, kSprites + kTexts);
    std::printf("engine / bare: %.3f (mean), %.3f (p99)\n", e.mean / s.mean, e.p99 / s.p99);
    return 0;
}
