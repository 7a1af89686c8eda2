// The bare SDL2 loop the render benchmarks hold the engine against: the pictures and texts of an
// engine's scene, gathered once, drawn with plain SDL calls in the same window; and the summary of a
// run of frame times.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/engine.h"
#include "platform/sdl/sdl_window.h"

namespace fm::bench {

// A texture at a place, turned, as the engine's scene has it.
struct BareSprite {
    SDL_Texture* texture;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
};
struct BareText {
    SDL_Texture* texture;
    SDL_FRect dst;
};
struct BareScene {
    std::vector<BareSprite> sprites;  // back to front
    std::vector<BareText> texts;
    SDL_Color background;
};

// The shown world sprites of the engine's scene (where they are now, by their world transform) and its
// UI texts, with their textures from the caches.
BareScene GatherBare(Engine& engine, SdlBackend& b, sdl::SpriteCache& sprites, sdl::TextCache& texts);
// One frame of the bare loop: events read, cleared, every picture and text copied, presented.
void BareFrame(SDL_Renderer* r, const BareScene& scene);

struct Stats {
    double mean, p50, p99;
};
Stats Summarise(std::vector<double> v);

}  // namespace fm::bench
