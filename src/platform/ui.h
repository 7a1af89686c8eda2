// The UI: a canvas laid out in a reference resolution and scaled to the window, and its elements.
// Canvas units have y up, origin at the bottom left. Later siblings draw on top and take presses first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace fm {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// The root of a UI tree. Canvases draw over the world, in `sortOrder`, higher on top.
class Canvas : public Component {
  public:
    static constexpr Vec2 kReference{1920, 1080};
    int sortOrder = 0;
    // Scale from canvas units to window pixels: the reference fits the window, so the canvas is at
    // least 1920 x 1080 units and grows along the longer side.
    static float ScaleFor(Vec2 screen);
    static Vec2 SizeFor(Vec2 screen);
};

// Between canvas units (y up from the bottom left) and window pixels (y down from the top left), for a
// window of `screen` pixels.
struct CanvasScreen {
    explicit CanvasScreen(Vec2 screenSize) : screen(screenSize), scale(Canvas::ScaleFor(screenSize)) {}
    Vec2 ToScreen(Vec2 canvas) const { return {canvas.x * scale, screen.y - canvas.y * scale}; }
    Vec2 ToCanvas(Vec2 pixel) const { return {pixel.x / scale, (screen.y - pixel.y) / scale}; }
    Vec2 screen;
    float scale;  // pixels per canvas unit
};

// Where a UI element sits within its parent. With anchorMin == anchorMax the element has `size` and its
// pivot sits at the anchor point moved by the object's local position; a stretched anchor adds `size`
// to the anchored span. The object's local scale scales it about its pivot, children included.
class UIRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    // Stretch over the whole parent.
    void Fill() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        size = {0, 0};
    }
};

// Rectangle of a UI object in canvas units (scales applied); false when it is not under a canvas.
bool CanvasRectOf(const SceneObject& o, Rect& out, Canvas** canvas = nullptr, float* scale = nullptr);

class Image : public Component {
  public:
    SpriteRef sprite;  // null: a plain rectangle in `color`
    Color color;
    // Takes presses, so that what lies behind it gets none. A fully transparent image never does.
    bool raycastTarget = true;
    // Keeps the sprite's aspect inside the rect.
    bool preserveAspect = false;
    // Horizontal fill 0..1 (a bar filled from the left).
    float fillAmount = 1.0f;
    void SetSprite(const std::string& path) { sprite = Resources::LoadSprite(path); }
    bool CatchesPresses() const { return raycastTarget && color.a > 0.001f; }
};

class UIText : public Component {
  public:
    std::string text;     // UTF-8
    float fontSize = 32;  // canvas units
    Color color{0.96f, 0.94f, 0.88f, 1};
    TextAnchor alignment = TextAnchor::Center;
    bool bold = false;
    bool outline = false;  // a dark outline for text over pictures
};

// A value from 0 to 1 that the player drags; calls onValueChanged whenever the value changes.
class Slider : public Component {
  public:
    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    std::function<void(float)> onValueChanged;
    bool interactable = true;
    // Parts drawn by the back end: the trough, the filled part and the knob.
    SpriteRef back, fill, handle;
    Color fillColor;
    Color backColor{0.12f, 0.13f, 0.09f, 0.6f};  // the trough when it has no picture

  private:
    float value_ = 0.0f;
};

// A control that fires its bound operation when the pointer is released over it after going down on it.
class Button : public Component {
  public:
    std::function<void()> onClick;
    bool interactable = true;
    // Held down under the pointer right now (the back end darkens it).
    bool held() const { return held_; }

  private:
    friend class PressRouter;
    bool held_ = false;
};

// A UI area that sends OnPress to its object's scripts on the way down.
class PressArea : public Component {};

}  // namespace fm
