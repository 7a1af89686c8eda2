// Drawing one frame with the SDL renderer: the world through the main camera, then every canvas.
// Everything becomes textured triangles, gathered for the whole frame before any is drawn. A picture's
// clear margins are left out, and the opaque part of a large one is a piece of its own, drawn without
// blending, that cuts away what it hides in the pieces before it (the sky behind the hills, the ground
// behind the buttons); on the software renderer every picture is drawn whole (see `Cut`). Consecutive
// pieces with the same texture and blending go to the renderer in one call, and a piece may join an
// earlier batch of its kind when nothing drawn in between overlaps it.
// With the pictures in texture pages, plain colours and lines join the batch of a page too (its white
// corner), so a frame needs a few calls. Under a plain opaque image that covers the whole screen (the
// black of a scene change) nothing is drawn: what lies below only has its pictures made ready.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/sdl_atlas.h"
#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"

namespace fm {
class Engine;
class SceneObject;
class SpriteRenderer;
class LineRenderer;
struct CanvasScreen;
class WorldText;
class Camera;
class Component;
struct Sprite;
}  // namespace fm

namespace fm::sdl {

struct DrawStats {
    int batches = 0;  // renderer calls
    int pieces = 0;   // quads, strips and texts, as the objects ask for them (before they are cut)
    int opaque = 0;   // pieces drawn without blending
    int triangles = 0;
    bool covered = false;  // everything below an opaque image over the whole screen was left out
    // Pixels the pieces cover inside the screen, over the screen's area: how many times the frame is
    // filled (the clear before them not counted: a GPU clears a frame without shading its pixels).
    double overdraw = 0;
};

// A piece as the painter sent it to the renderer, for tools that draw the same frame by other means.
struct DrawnPiece {
    SDL_Texture* texture = nullptr;  // null: plain colour
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  // into `vertices`
    bool world = false;        // a world piece, at `depth` (greater further back); else the UI's
    float depth = 0;
    bool opaque = false;  // drawn without blending
};

class Painter {
  public:
    // `atlas` is the one the caches put their pictures in, if any.
    Painter(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, Atlas* atlas = nullptr);
    // Clears and draws the whole frame at `screen` pixels; the caller presents it. `corner`, when not
    // empty, is a small note drawn over everything at the top left (the frame rate).
    void Draw(Engine& engine, Vec2 screen, const std::string& corner = {});
    // Asks for every picture the objects of the scene show or may show (hidden ones, the frames of their
    // animations) at the sizes they are drawn at now, ahead of their drawing. Gives about the sizes of the
    // scene's texts, in pixels, for room in the pages.
    std::vector<SDL_Point> Prepare(Engine& engine, Vec2 screen);
    const DrawStats& stats() const { return stats_; }
    // While set, every piece drawn is also added to `pieces`, in the order drawn.
    void Record(std::vector<DrawnPiece>* pieces) { record_ = pieces; }
    // Off: every picture drawn whole and blended, nothing cut (what plain drawing code does; the same
    // frame, more pixels filled). On by default where the renderer fills exactly the pixels whose centres
    // a triangle covers (a GPU's); the software renderer takes each rectangle's texels from whole pixels,
    // so a part cut from a picture would show its edges there.
    void Cut(bool on) { cut_ = on; }
    bool cutting() const { return cut_; }

    // Pieces whose opaque part is smaller than this many pixels are drawn whole and hide nothing: a piece
    // of its own would cost more than the pixels it saves.
    static constexpr float kLeastCut = 64 * 64;

  private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        bool page = false;  // a texture page: plain colours can join it
        bool blend = true;  // off: its pieces are opaque
        TexRegion white;    // its white corner, for plain colours
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds of all its pieces, in pixels
        std::vector<SDL_FRect> pieces;         // bounds of each piece
    };
    // A piece of the frame, gathered before any is drawn.
    struct Piece {
        SDL_Texture* texture = nullptr;        // none: a plain colour, drawn from the white corner of a page
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the picture's edges in the texture
        int first = 0, count = 0;              // its vertices in `vertices_`, picture coordinates 0..1
        int firstIndex = 0, indexCount = 0;    // its triangles in `indices_`, counted from `first`
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds, pixels
        bool rect = false;    // an upright rectangle: four vertices, one at each of its corners
        bool opaque = false;  // every pixel it covers is opaque
        bool world = false;
        float depth = 0;
    };
    // Where an opaque rectangle drawn as piece `index` hides everything drawn before it: whole pixels.
    struct Occluder {
        float x0, y0, x1, y1;
        size_t index;
    };
    // A picture's drawn area: the point `a` of the way across and `b` of the way up.
    struct Frame {
        SDL_FPoint c, ex, ey;  // centre, and the edges across and up
        SDL_FPoint At(float a, float b) const {
            return {c.x + (a - 0.5f) * ex.x + (b - 0.5f) * ey.x, c.y + (a - 0.5f) * ex.y + (b - 0.5f) * ey.y};
        }
    };
    struct WorldItem {
        float z;
        uint32_t order;  // its object's place in the depth-first walk of the world
        uint32_t seq;    // its place in the engine's list of renderers
        Renderer* renderer;
    };

    void DrawWorld(Engine& engine, const Camera& camera);
    void DrawCanvases(Engine& engine);
    void DrawUI(SceneObject& o, const CanvasScreen& cs, float shade);
    // Numbers every shown object of the world in depth-first order from the roots, by its slot.
    void NumberWorld(Engine& engine);
    void DrawSprite(const SpriteRenderer& r);
    void DrawLine(const LineRenderer& r);
    void DrawText(const WorldText& t);
    void DrawCorner(const std::string& text);
    // The topmost plain opaque image that covers the whole screen, or null.
    SceneObject* FindCover(Engine& engine, const CanvasScreen& cs);
    void LookAt(const Camera& camera);

    // A picture for drawing now, or, below a cover, asked for ahead (and null).
    const TexRegion* Picture(const Sprite& sprite, float w, float h);
    const TextImage* Text(const std::string& text, const TextStyle& style);

    // A quad given by its corners top-left, top-right, bottom-right, bottom-left (pixels) and the picture
    // coordinates (0..1 across `region`'s picture) of the same corners; no region: a plain colour.
    // `opaque`: every pixel of it is (a plain colour is when its alpha is whole).
    // False when it is not drawn (off the screen, clear, or below a cover).
    bool Quad(const TexRegion* region, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c,
              bool opaque = false);
    void AddRect(const TexRegion* region, float x0, float y0, float x1, float y1, float u0, float v0,
                 float u1, float v1, SDL_Color c);
    // A picture over a0..a1 across and b0..b1 up of `f`, showing its coordinates u0..u1 (linearly, along
    // a) and v0..v1 (along b): its clear margins left out, its opaque part, when large, a piece of its own.
    void Part(const TexRegion& region, const Frame& f, float a0, float a1, float b0, float b1, float u0,
              float u1, float v0, float v1, SDL_Color c);
    // An image of the UI: `region`'s picture from u0 to u1 across, whole from top to bottom.
    void ImageRect(const TexRegion& region, float x0, float y0, float x1, float y1, float u1, SDL_Color c);
    Piece& NewPiece(const TexRegion* region, int vertices);
    // What the opaque pieces hide is cut away from the pieces before them; then every piece is batched.
    void Finish();
    // The parts of piece `i` that no later occluder hides, added to `drawn_`.
    void CutPiece(size_t i);
    void Emit(const Piece& p);
    // The batch a piece of `tex` (null: a plain colour, which joins a page) goes in.
    Batch& BatchFor(SDL_Texture* tex, float x0, float y0, float x1, float y1, bool blend);
    void Flush();

    SDL_FPoint ToPixel(Vec3 world) const {
        return {(world.x - camX_) * ppu_ + screenW_ * 0.5f, screenH_ * 0.5f - (world.y - camY_) * ppu_};
    }
    bool OffScreen(float x0, float y0, float x1, float y1) const {
        return x1 < 0 || y1 < 0 || x0 > screenW_ || y0 > screenH_;
    }

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    Atlas* atlas_;
    std::vector<Batch> batches_;
    size_t used_ = 0;
    std::vector<Piece> pieces_, drawn_;  // as gathered, and as cut
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Occluder> occluders_, rows_;
    std::vector<SDL_FRect> parts_, split_;  // of a piece being cut
    bool exact_ = false;  // the renderer fills exactly the pixels whose centres lie inside a triangle
    bool cut_ = false;
    std::vector<WorldItem> items_;
    std::vector<uint32_t> worldOrder_;  // by object slot: its depth-first place, or kNotInWorld
    static constexpr uint32_t kNotInWorld = UINT32_MAX;
    std::vector<SceneObject*> walk_;  // of the UI, looking for a cover
    DrawStats stats_;
    std::vector<DrawnPiece>* record_ = nullptr;
    bool inWorld_ = false;
    float depth_ = 0;  // of the world item being drawn
    // Below a cover: pieces are not drawn, pictures are asked for ahead, texts made while time allows.
    bool warming_ = false;
    double warmUntil_ = 0;
    const SceneObject* cover_ = nullptr;
    float screenW_ = 0, screenH_ = 0;
    double filled_ = 0;  // pixels covered by the pieces so far
    float camX_ = 0, camY_ = 0, ppu_ = 1;
};

SDL_Color ToSdl(const Color& c, float shade = 1.0f);
// The area of the convex polygon `points` (n of them, at most 4) inside the screen 0..w, 0..h.
float ClippedArea(const SDL_FPoint* points, int n, float w, float h);

}  // namespace fm::sdl
