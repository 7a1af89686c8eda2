// Small helpers for building UI in scene builders. Each takes an options struct, so every call says
// what it sets: `Caption(b, {.name = "Number", .size = {80, 60}, .font = 34, .color = palette::kInk})`.
#pragma once

#include <string>

#include "core/palette.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace fm {

// Where an element sits in its parent: its `pivot` (0..1 of itself) at `anchor` (0..1 of the parent),
// moved by `offset` canvas units.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size;
    Vec2 offset;
};

// How a text reads. The defaults are the kit's button caption: off-white, bold, outlined, centred.
struct TextStyle {
    std::string text;
    float font = 40;  // canvas units
    Color color = palette::kOffWhite;
    bool bold = true;
    bool outline = true;
    TextAnchor align = TextAnchor::Center;
};

// A text element: its place and its style in one.
struct CaptionOptions {
    std::string name = "Caption";
    std::string text;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size;
    Vec2 offset;
    float font = 40;
    Color color = palette::kOffWhite;
    bool bold = true;
    bool outline = true;
    TextAnchor align = TextAnchor::Center;
};

// A control: its place and its picture.
struct ControlOptions {
    std::string name;  // "Class.Operation"
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size;
    Vec2 offset;
    std::string sprite;
};

// A root object with a canvas drawn at `sortOrder`.
SceneObject& CanvasRoot(const std::string& name, int sortOrder);
// A UI element under `parent`.
SceneObject& UIElement(const std::string& name, SceneObject& parent, const Place& place);
// A UI element stretched over the whole of `parent`.
SceneObject& UIFill(const std::string& name, SceneObject& parent);
// A strip of `height` across the whole width of `parent`, along its top (`edge` 1) or bottom (`edge` 0).
SceneObject& Strip(const std::string& name, SceneObject& parent, float edge, float height);
Image& AddImage(SceneObject& o, const std::string& sprite, Color color = Color::White());
UIText& AddText(SceneObject& o, const TextStyle& style);
UIText& Caption(SceneObject& parent, const CaptionOptions& options);
// The kit's slider: trough, gold fill and knob.
Slider& AddSlider(SceneObject& o);

// Makes `o` a control that runs `operation` of `script` when clicked (nothing once the script is gone).
template <class S>
Button& Bind(SceneObject& o, S& script, void (S::*operation)()) {
    Ref<S> ref(script);
    auto& b = o.AddComponent<Button>();
    b.onClick = [ref, operation] {
        if (ref) (ref.get()->*operation)();
    };
    return b;
}

// A control named "Class.Operation" with its picture, bound to `operation` of `script`.
template <class S>
SceneObject& Control(SceneObject& parent, const ControlOptions& options, S& script, void (S::*operation)()) {
    SceneObject& o =
        UIElement(options.name, parent, {options.anchor, options.pivot, options.size, options.offset});
    AddImage(o, options.sprite);
    Bind(o, script, operation);
    return o;
}

}  // namespace fm
