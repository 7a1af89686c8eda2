// Drawing one frame with the SDL renderer: the world through the main camera, then every canvas.
// Everything becomes textured triangles; consecutive pieces with the same texture go to the renderer in
// one call, and a piece may join an earlier batch of its texture when nothing drawn in between overlaps it.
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
    int pieces = 0;   // quads, strips and texts
    int triangles = 0;
    bool covered = false;  // everything below an opaque image over the whole screen was left out
};

// A piece as the painter sent it to the renderer, for tools that draw the same frame by other means.
struct DrawnPiece {
    SDL_Texture* texture = nullptr;  // null: plain colour
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  // into `vertices`
    bool world = false;        // a world piece, at `depth` (greater further back); else the UI's
    float depth = 0;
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

  private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        bool page = false;  // a texture page: plain colours can join it
        TexRegion white;    // its white corner, for plain colours
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds of all its pieces, in pixels
        std::vector<SDL_FRect> pieces;         // bounds of each piece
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
    void Quad(const TexRegion* region, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c);
    void AddRect(const TexRegion* region, float x0, float y0, float x1, float y1, float u0, float v0,
                 float u1, float v1, SDL_Color c);
    // The batch a piece of `tex` (null: a plain colour, which joins a page unless `onPage` is false) goes in.
    Batch& BatchFor(SDL_Texture* tex, float x0, float y0, float x1, float y1, bool onPage = true);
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
    float camX_ = 0, camY_ = 0, ppu_ = 1;
};

SDL_Color ToSdl(const Color& c, float shade = 1.0f);

}  // namespace fm::sdl
