// Small helpers for building UI in scene builders.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace fm {

// A root object with a canvas drawn at `sortOrder`.
SceneObject& CanvasRoot(const std::string& name, int sortOrder);
// A UI element of `size` under `parent`, its centre at `anchor` (0..1 of the parent) moved by `offset`.
SceneObject& UIElement(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size,
                       Vec2 offset = {});
// A UI element stretched over the whole of `parent`.
SceneObject& UIFill(const std::string& name, SceneObject& parent);
Image& AddImage(SceneObject& o, const std::string& sprite, Color color = Color::White());
UIText& AddText(SceneObject& o, std::string text, float fontSize, Color color, bool bold = false,
                bool outline = false);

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

// A control named "Class.Operation" with its picture, centred at `anchor` moved by `offset`.
template <class S>
SceneObject& Control(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                     const std::string& sprite, S& script, void (S::*operation)()) {
    SceneObject& o = UIElement(name, parent, anchor, size, offset);
    AddImage(o, sprite);
    Bind(o, script, operation);
    return o;
}

// The palette of the UI kit.
namespace palette {
constexpr Color kCream = Color::Rgb(0xF4EEDC);
constexpr Color kInk = Color::Rgb(0x3A2E1A);    // text on parchment
constexpr Color kOlive = Color::Rgb(0x2B3320);  // dark panel ground
constexpr Color kGold = Color::Rgb(0xF2B33A);
}  // namespace palette

}  // namespace fm
