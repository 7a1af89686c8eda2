// Sprites for the SDL back end: each SVG is rasterised at about the size it is drawn at, so it stays sharp
// at every window size. Sizes go in steps of 1.25 so a sprite that a tween scales is not rasterised anew
// every frame; textures unused the longest go first when the cache is over its memory budget.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/resources.h"

namespace fm::sdl {

class SpriteCache {
  public:
    SpriteCache(SDL_Renderer* renderer, size_t budgetBytes);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite rasterised at least `pixelW` x `pixelH` (its own aspect kept), or null when it cannot be.
    SDL_Texture* Get(const Sprite& sprite, float pixelW, float pixelH);
    void EndFrame();

    size_t bytes() const { return bytes_; }
    size_t textures() const;
    int rasterisedThisFrame() const { return madeThisFrame_; }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    struct File {
        std::string svg;  // the file's text, read once
        bool failed = false;
        std::map<int, Entry> sizes;  // by step: the raster scale is 1.25^step
    };
    SDL_Texture* Rasterise(const Sprite& sprite, File& file, int step);
    void Evict();

    SDL_Renderer* renderer_;
    size_t budget_;
    size_t bytes_ = 0;
    int maxW_ = 4096, maxH_ = 4096;
    uint64_t frame_ = 1;
    int madeThisFrame_ = 0;
    std::unordered_map<std::string, File> files_;
};

}  // namespace fm::sdl
