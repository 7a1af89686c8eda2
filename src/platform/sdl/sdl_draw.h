// Drawing one frame with the SDL renderer: the world through the main camera, then every canvas.
// Everything becomes textured triangles; consecutive pieces with the same texture go to the renderer in
// one call, and a piece may join an earlier batch of its texture when nothing drawn in between overlaps it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math.h"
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
    Painter(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts);
    // Clears and draws the whole frame at `screen` pixels; the caller presents it.
    void Draw(Engine& engine, Vec2 screen);
    const DrawStats& stats() const { return stats_; }
    // While set, every piece drawn is also added to `pieces`, in the order drawn.
    void Record(std::vector<DrawnPiece>* pieces) { record_ = pieces; }

  private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds of all its pieces, in pixels
        std::vector<SDL_FRect> pieces;         // bounds of each piece
    };
    struct WorldItem {
        float z;
        int kind;  // 0 sprite, 1 line, 2 text
        Component* component;
    };

    void DrawWorld(Engine& engine, const Camera& camera);
    void DrawCanvases(Engine& engine);
    void DrawUI(SceneObject& o, const CanvasScreen& cs, float shade);
    void CollectWorld(SceneObject& o);
    void DrawSprite(const SpriteRenderer& r);
    void DrawLine(const LineRenderer& r);
    void DrawText(const WorldText& t);

    // A quad given by its corners top-left, top-right, bottom-right, bottom-left (pixels) and the texture
    // coordinates of the same corners.
    void Quad(SDL_Texture* tex, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c);
    void AddRect(SDL_Texture* tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                 float v1, SDL_Color c);
    Batch& BatchFor(SDL_Texture* tex, float x0, float y0, float x1, float y1);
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
    std::vector<Batch> batches_;
    size_t used_ = 0;
    std::vector<WorldItem> items_;
    DrawStats stats_;
    std::vector<DrawnPiece>* record_ = nullptr;
    bool inWorld_ = false;
    float depth_ = 0;  // of the world item being drawn
    float screenW_ = 0, screenH_ = 0;
    float camX_ = 0, camY_ = 0, ppu_ = 1;
};

SDL_Color ToSdl(const Color& c, float shade = 1.0f);

}  // namespace fm::sdl
