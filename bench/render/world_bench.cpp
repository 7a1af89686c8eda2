// What the painter does for the world each frame besides putting pixels down: finding what to draw,
// in which order, and culling what is out of view. A battle-sized world (300 figures of 12 parts, each
// part a script and most a sprite, and scenery) with a tenth of it in view, drawn by the SDL painter
// into an off-screen picture with the software renderer, so it needs no display.
//   world_bench [--benchmark_* options]
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_atlas.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"

namespace {

using namespace fm;

// A script that does nothing, as most of a figure's parts carry one.
class Part : public Script {};

struct World {
    std::filesystem::path art = std::filesystem::temp_directory_path() / "fm_world_bench_art";
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::Atlas> atlas;
    std::unique_ptr<sdl::SpriteCache> sprites;
    sdl::FontFiles fonts;
    std::unique_ptr<sdl::TextCache> texts;
    std::unique_ptr<sdl::Painter> painter;
    HeadlessBackend backend{{960, 540}};
    PreferencesStore prefs;
    std::unique_ptr<Engine> engine;

    World() {
        std::filesystem::create_directories(art / "B");
        std::ofstream(art / "B" / "Dot.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16px\" height=\"16px\" viewBox=\"0 0 16 "
               "16\">"
               "<circle cx=\"8\" cy=\"8\" r=\"7\" fill=\"#7A9146\"/></svg>\n";
        Resources::SetArtFolder(art);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        atlas = std::make_unique<sdl::Atlas>(renderer);
        sprites = std::make_unique<sdl::SpriteCache>(renderer, 64u << 20,
                                                     sdl::SpriteCacheOptions{.atlas = atlas.get()});
        std::string error;
        sdl::FindFonts("", fonts, error);
        texts = std::make_unique<sdl::TextCache>(renderer, fonts, atlas.get());
        painter = std::make_unique<sdl::Painter>(renderer, *sprites, *texts, atlas.get());
        engine = std::make_unique<Engine>(backend, prefs);
        auto& cam = engine->CreateObject("MainCamera");
        cam.tag = "MainCamera";
        cam.SetPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = 5;
        // Figures along 900 units, 90 of them within the 17.8 in view around x 0.
        for (int f = 0; f < 300; ++f) {
            SceneObject& root = engine->CreateObject("figure");
            root.SetPosition({-450.0f + 3.0f * static_cast<float>(f), -2, -4});
            root.AddComponent<Part>();
            for (int p = 0; p < 12; ++p) {
                SceneObject& part = engine->CreateObject("part", &root);
                part.SetLocalPosition({0.1f * static_cast<float>(p % 4), 0.2f * static_cast<float>(p / 4),
                                       -0.01f * static_cast<float>(p)});
                part.AddComponent<Part>();
                if (p % 4 != 3) part.AddComponent<SpriteRenderer>().SetSprite("B/Dot");
            }
        }
        for (int i = 0; i < 3; ++i) Frame();  // the pictures made
    }
    ~World() {
        engine.reset();
        painter.reset();
        texts.reset();
        sprites.reset();
        atlas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        std::error_code ec;
        std::filesystem::remove_all(art, ec);
    }
    void Frame() { painter->Draw(*engine, {960, 540}); }
};

void BM_WorldOfThreeHundredFigures(benchmark::State& state) {
    World w;
    for (auto _ : state) w.Frame();
    state.SetLabel("3900 objects, 2700 sprites, a tenth in view");
}
BENCHMARK(BM_WorldOfThreeHundredFigures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
