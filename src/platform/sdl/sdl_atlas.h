// Texture pages: the small pictures of a scene (rasterised sprites, rendered texts) share a few large
// textures, so that the batched geometry of a frame changes texture rarely. A page keeps the rectangles
// still free (they may overlap); a picture goes into the one that leaves the least over along its shorter
// side, and a freed slot is free room again. The pictures a scene is known to need are given room all at
// once, tallest first, in a page made as high as they take: packed so, they fill nine tenths of it,
// where coming one by one in the order they are made they left whole corners empty. Each picture sits
// in its slot with a one-pixel border copied from its own edge, so filtering at its edges reads what a
// texture of its own would give (clamped to the edge), never a neighbour. Every page keeps a white
// corner, for plain colours and lines drawn in the same batch as pictures.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace fm::sdl {

// What of a picture shows, in its own fractions across and down (0..1): the box outside which it is
// clear, grown by a pixel, so that filtering outside it reads clear pixels only; and the largest rectangle
// inside which it is opaque, a pixel in from every side not at the picture's edge, so that filtering inside
// it reads opaque pixels only.
// A wide picture also keeps the rows its ink takes in each of a row of strips across it (a fence here, a
// pine there), so that the clear above a low strip need not be drawn.
struct Coverage {
    static constexpr int kStrips = 16;
    static constexpr int kLeastStripped = kStrips * 32;  // pixels across: narrower ones have no strips
    SDL_FRect ink{0, 0, 1, 1};
    SDL_FRect opaque{0, 0, 0, 0};  // empty: none
    bool stripped = false;
    // Of strip k, from k / kStrips to (k + 1) / kStrips across: the top and bottom of its ink (0..1 down,
    // equal: none), grown by a pixel and taking in the columns beside the strip, which filtering reads.
    float top[kStrips] = {}, bottom[kStrips] = {};
};
// The coverage of `w` x `h` pixels in ARGB8888.
Coverage MeasureCoverage(const uint32_t* pixels, int w, int h);

// Where a picture's pixels are: a texture and the picture's edges in its coordinates (0..1).
struct TexRegion {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Coverage cover;  // a text, a white corner: all of it may show, none of it is known to be opaque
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

// A picture to come, for `Atlas::Plan`.
struct PlannedPicture {
    int w = 0, h = 0;
    AtlasSlot* slot = nullptr;  // where its room is written; null: room kept free for it
};

class Atlas {
  public:
    // Pages are `pageW` wide and, made for pictures that come unplanned (texts, a sprite at a new size),
    // `pageH` high, or higher for a taller picture; pictures up to `maxH` high go in.
    explicit Atlas(SDL_Renderer* renderer, int pageW = 2048, int pageH = 128, int maxH = 512);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Whether a picture of that size goes into a page; bigger ones keep a texture of their own.
    bool Takes(int w, int h) const;
    // Copies the picture (ARGB8888, `pitch` bytes a row) into a page: into `slot` when it holds room
    // planned for it, else into room found now. False when it is too big or no page can be made.
    bool Place(const void* pixels, int pitch, int w, int h, AtlasSlot& slot, TexRegion& region);
    // Room for pictures known to be coming, before their pixels are made: what the pages have free takes
    // what it can, the rest share a new page as high as they need. Those with no slot (the scene's
    // texts, at about their sizes) only make the page that much larger, their room left free for
    // whatever comes. Pictures the atlas does not take get no slot.
    void Plan(std::vector<PlannedPicture> pictures);
    // Lets a slot go, planned or filled.
    void Free(AtlasSlot& slot);
    // The white corner of `texture`'s page (its middle, away from its edges); false when `texture` is no
    // page.
    bool White(SDL_Texture* texture, TexRegion& white) const;
    // A page's texture, if there is one.
    SDL_Texture* AnyPage() const;
    // Frees every page (the pictures of a scene that has gone).
    void Clear();
    // Pixels a picture takes in a page, its border included.
    static size_t Footprint(int w, int h);

    size_t pages() const;
    size_t bytes() const;      // of the pages' textures
    size_t usedBytes() const;  // of the pictures in them, borders included

  private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::vector<SDL_Rect> free;  // room no picture takes, as rectangles that may overlap
        int live = 0;                // pictures in it (the white corner not counted)
        size_t used = 0;             // pixels their slots take
    };
    // Room for a slot of w x h in the page, taken from its free rectangles.
    static bool Reserve(Page& page, int w, int h, int& x, int& y);
    static void Release(Page& page, const SDL_Rect& slot);
    // Room for a picture of w x h (its border added) in a page there is, else in a new one.
    bool Take(int w, int h, AtlasSlot& slot);
    bool Valid(const AtlasSlot& slot) const;
    Page* NewPage(int& index, int w, int h);
    void Upload(Page& page, const void* pixels, int pitch, int w, int h, int x, int y);

    SDL_Renderer* renderer_;
    int pageW_, pageH_, maxH_, maxTexH_;
    uint64_t generation_ = 1;
    std::vector<std::unique_ptr<Page>> pages_;  // a freed page leaves a null, so indices stay
    std::vector<uint32_t> edge_;                // a row or column of a picture's border, reused
};

}  // namespace fm::sdl
