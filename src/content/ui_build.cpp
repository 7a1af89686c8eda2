#include "content/ui_build.h"

#include "platform/engine.h"

namespace fm {

SceneObject& CanvasRoot(const std::string& name, int sortOrder) {
    SceneObject& o = Engine::Current().CreateObject(name);
    o.AddComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

SceneObject& UIElement(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size, Vec2 offset) {
    SceneObject& o = Engine::Current().CreateObject(name, &parent);
    auto& r = o.AddComponent<UIRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.size = size;
    o.SetLocalPosition(offset);
    return o;
}

SceneObject& UIFill(const std::string& name, SceneObject& parent) {
    SceneObject& o = Engine::Current().CreateObject(name, &parent);
    o.AddComponent<UIRect>().Fill();
    return o;
}

Image& AddImage(SceneObject& o, const std::string& sprite, Color color) {
    auto& img = o.AddComponent<Image>();
    if (!sprite.empty()) img.SetSprite(sprite);
    img.color = color;
    return img;
}

UIText& AddText(SceneObject& o, std::string text, float fontSize, Color color, bool bold, bool outline) {
    auto& t = o.AddComponent<UIText>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.bold = bold;
    t.outline = outline;
    return t;
}

}  // namespace fm
