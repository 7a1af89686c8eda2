// What world objects show: sprites, lines, texts in the world. The back end draws them; headless keeps
// the state for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace fm {

// Scrolling and repeating of a renderer's picture.
struct Material {
    Vec2 textureOffset;       // in picture sizes: 0.5 moves it by half its width
    Vec2 textureScale{1, 1};  // repeats across the drawn area
};

// What a world renderer draws, so that the back end knows it without asking its type.
enum class RenderKind : uint8_t { Sprite, Line, Text };

// Base of what is drawn in the world. The engine lists every renderer as it is added, with its kind (as
// it lists the animators), and the back end's painter draws from that list. Order: greater world z
// further back, then the hierarchy's depth-first order, then the object's own order of components.
class Renderer : public Component {
  public:
    explicit Renderer(RenderKind kind) : kind_(kind) {}
    RenderKind kind() const { return kind_; }

  private:
    RenderKind kind_;
};

// Draws a sprite centred on its object.
class SpriteRenderer : public Renderer {
  public:
    SpriteRenderer() : Renderer(RenderKind::Sprite) {}
    SpriteRef sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    Material material;
    // Draws at this size in world units instead of the sprite's own, when both are positive.
    Vec2 size;
    void SetSprite(const std::string& path) { sprite = Resources::LoadSprite(path); }
    Vec2 DrawSize() const {
        if (size.x > 0 && size.y > 0) return size;
        return sprite ? Vec2{sprite->WorldWidth(), sprite->WorldHeight()} : Vec2{};
    }
};

// A strip through its points whose width runs from startWidth to endWidth.
class LineRenderer : public Renderer {
  public:
    LineRenderer() : Renderer(RenderKind::Line) {}
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;
    bool useWorldSpace = true;  // otherwise points are in the object's local space
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n) { positions_.resize(n > 0 ? static_cast<size_t>(n) : 0u); }
    void SetPosition(int i, Vec3 p) {
        if (i >= 0 && i < positionCount()) positions_[static_cast<size_t>(i)] = p;
    }
    Vec3 GetPosition(int i) const {
        return i >= 0 && i < positionCount() ? positions_[static_cast<size_t>(i)] : Vec3{};
    }
    const std::vector<Vec3>& positions() const { return positions_; }

  private:
    std::vector<Vec3> positions_;
};

enum class TextAnchor { Left, Center, Right };

// Text placed in the world (damage numbers and the like). `fontSize` in world units of line height.
class WorldText : public Renderer {
  public:
    WorldText() : Renderer(RenderKind::Text) {}
    std::string text;
    float fontSize = 0.5f;
    Color color;
    TextAnchor anchor = TextAnchor::Center;
    bool bold = true;
};

}  // namespace fm
