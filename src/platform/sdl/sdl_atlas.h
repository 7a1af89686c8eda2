// Texture pages: the small pictures of a scene (rasterised sprites, rendered texts) share a few large
// textures, so that the batched geometry of a frame changes texture rarely. Each picture sits in its slot
// with a one-pixel border copied from its own edge, so filtering at its edges reads what a texture of its
// own would give (clamped to the edge), never a neighbour. Every page keeps a white corner, for plain
// colours and lines drawn in the same batch as pictures.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace fm::sdl {

// Where a picture's pixels are: a texture and the picture's edges in its coordinates (0..1).
struct TexRegion {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // The texture coordinate of the point `a` of the way across the picture (0 its left edge, 1 its right).
    float U(float a) const { return u0 + (u1 - u0) * a; }
    float V(float b) const { return v0 + (v1 - v0) * b; }
};

// A picture's place in a page.
struct AtlasSlot {
    int page = -1;                   // none
    int x = 0, y = 0, w = 0, h = 0;  // the slot, border included
    uint64_t generation = 0;         // of the pages it was made in: a slot from before Clear is no longer one
    explicit operator bool() const { return page >= 0; }
};

class Atlas {
  public:
    // Pages are `pageW` wide and `pageH` high unless planned otherwise; pictures up to `maxH` high go in.
    explicit Atlas(SDL_Renderer* renderer, int pageW = 1024, int pageH = 512, int maxH = 256);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Whether a picture of that size goes into a page; bigger ones keep a texture of their own.
    bool Takes(int w, int h) const;
    // Copies the picture (ARGB8888, `pitch` bytes a row) into a page. False when it is too big or no page
    // can be made.
    bool Place(const void* pixels, int pitch, int w, int h, AtlasSlot& slot, TexRegion& region);
    void Free(AtlasSlot& slot);
    // The white corner of `texture`'s page (its middle, away from its edges); false when `texture` is no
    // page.
    bool White(SDL_Texture* texture, TexRegion& white) const;
    // Frees every page (the pictures of a scene that has gone).
    void Clear();
    // The next page is made high enough for about `pixels` of pictures (their borders included), so that
    // the pictures known to be coming fit one page and no room is left unused.
    void PlanPage(size_t pixels);
    // Pixels a picture takes in a page, its border included.
    static size_t Footprint(int w, int h);

    size_t pages() const;
    size_t bytes() const;  // of the pages' textures
    int pageWidth() const { return pageW_; }

  private:
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y = 0, h = 0;
        int end = 0;              // where the free room at the right begins
        std::vector<Span> holes;  // freed slots left of `end`
        int live = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int h = 0;
        std::vector<Shelf> shelves;
        int top = 0;  // where the free room at the bottom begins
        int live = 0;
    };
    bool Reserve(Page& page, int w, int h, int& x, int& y);
    Page* NewPage(int& index, int atLeast);
    void Upload(Page& page, const void* pixels, int pitch, int w, int h, int x, int y);

    SDL_Renderer* renderer_;
    int pageW_, pageH_, maxH_, maxTexH_;
    int planned_ = 0;  // height of the next page, when planned
    uint64_t generation_ = 1;
    std::vector<std::unique_ptr<Page>> pages_;  // a freed page leaves a null, so indices stay
    std::vector<uint32_t> bordered_;            // one picture with its border, reused
};

}  // namespace fm::sdl
