// Sprites for the SDL back end. An SVG is rasterised once at the size it is first drawn (sharp at every
// window size), into a texture page when an atlas is given; a drawing of it up to a quarter smaller or
// larger is served from that picture, so a tween that scales a sprite does not rasterise it each frame,
// and a sprite that settles at a new size for half a second is rasterised at that size in the background.
// Pictures can be asked for ahead of their drawing (`Want`) and are then made on worker threads, read from
// the picture store when they were made in an earlier run. A picture that is one colour all over is kept
// at its own small size however large it is drawn. Over the memory budget, the least recently used go.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/resources.h"
#include "platform/sdl/sdl_atlas.h"
#include "platform/sdl/sdl_picture_store.h"
#include "platform/sdl/sdl_rasteriser.h"

namespace fm::sdl {

struct SpriteCacheOptions {
    Atlas* atlas = nullptr;         // null: every picture in a texture of its own
    PictureStore* store = nullptr;  // null: nothing kept between runs
    int threads = 0;                // workers for pictures asked for ahead; 0: made when drawn
};

class SpriteCache {
  public:
    SpriteCache(SDL_Renderer* renderer, size_t budgetBytes, SpriteCacheOptions options = {});
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite for drawing at `pixelW` x `pixelH` (its own aspect kept), or null when it cannot be drawn.
    // A picture still being made in the background is waited for.
    const TexRegion* Get(const Sprite& sprite, float pixelW, float pixelH);
    // The same, asked for ahead of its drawing: made in the background if it is not there yet.
    void Want(const Sprite& sprite, float pixelW, float pixelH);
    // Puts pictures finished in the background into textures, for about `seconds` at most.
    void Upload(double seconds);
    // Pictures asked for ahead that are not yet in textures.
    size_t waiting() const { return waiting_.size(); }
    // Room in the atlas's pages for the pictures asked for ahead, all at once (they pack closer so than
    // one by one as they are made), and room kept free beside them for `others` (w x h) to come.
    void PlanWaiting(const std::vector<SDL_Point>& others);
    // Every picture goes: the scene they were drawn for has gone.
    void Clear();
    void EndFrame();

    size_t bytes() const { return bytes_; }
    size_t textures() const;
    int rasterisedThisFrame() const { return madeThisFrame_; }
    // Since the start: pictures rasterised, and pictures read from the picture store instead.
    int rasterised() const { return rasterised_; }
    int fromStore() const { return fromStore_; }

  private:
    struct File;
    struct Entry {
        File* file = nullptr;  // whose picture it is
        int w = 0, h = 0;      // pixels
        double scale = 0;      // over the picture's own size
        TexRegion region;      // no texture until it is made
        SDL_Texture* own = nullptr;
        AtlasSlot slot;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
        std::shared_ptr<RasterJob> job;  // being made
    };
    struct File {
        std::string name;  // the SVG file, for reports
        std::shared_ptr<const std::string> svg;
        uint64_t content = 0;
        bool read = false, failed = false;
        int flat = -1;  // one colour all over: -1 not known yet
        std::vector<std::unique_ptr<Entry>> sizes;
        double settling = 0;  // a scale it is drawn at that no picture serves well, and for how many frames
        int settledFrames = 0;
        uint64_t settleFrame = 0;
    };

    File* Open(const Sprite& sprite);
    double ScaleFor(const Sprite& sprite, const File& file, float pixelW, float pixelH) const;
    // The picture nearest the scale among those made (or, with `pending`, those being made); `poor` when
    // it is off by more than a picture serves.
    Entry* Serving(File& file, double scale, bool pending, bool& poor);
    Entry& Make(const Sprite& sprite, File& file, double scale, bool ahead);
    void CheckFlat(const Sprite& sprite, File& file, double scale);
    // Puts a picture that has been made into a texture (or notes why it cannot be drawn), and lets its
    // pixels go.
    void Complete(Entry& e);
    void Put(Entry& e, const RasterJob& job);
    void Drop(Entry& e);
    void Evict();

    SDL_Renderer* renderer_;
    size_t budget_;
    SpriteCacheOptions options_;
    std::unique_ptr<Rasteriser> rasteriser_;
    size_t bytes_ = 0;
    int maxW_ = 4096, maxH_ = 4096;
    uint64_t frame_ = 1;
    int madeThisFrame_ = 0;
    int rasterised_ = 0, fromStore_ = 0;
    std::unordered_map<std::string, File> files_;
    std::vector<Entry*> waiting_;  // asked for ahead, not yet in textures
};

}  // namespace fm::sdl
