/*
 * Creates canvases and UI elements as engine objects and attaches images, texts and sliders to
 * them. Strip and Caption build on UIElement, which gives an object its rect and its place, while
 * UIFill stretches a rect over the parent instead.
 */
#include "content/ui_build.h"

#include "platform/engine.h"
#include "platform/resources.h"

namespace fm {

SceneObject& CanvasRoot(const std::string& name, int sortOrder) {
    SceneObject& o = Engine::Current().CreateObject(name);
    o.AddComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

SceneObject& UIElement(const std::string& name, SceneObject& parent, const Place& place) {
    SceneObject& o = Engine::Current().CreateObject(name, &parent);
    auto& r = o.AddComponent<UIRect>();
    r.anchorMin = r.anchorMax = place.anchor;
    r.pivot = place.pivot;
    r.size = place.size;
    // The offset is kept as the object's local position, not in the rect, so moving the object
    // later replaces it.
    o.SetLocalPosition(place.offset);
    return o;
}

SceneObject& UIFill(const std::string& name, SceneObject& parent) {
    SceneObject& o = Engine::Current().CreateObject(name, &parent);
    o.AddComponent<UIRect>().Fill();
    return o;
}

SceneObject& Strip(const std::string& name, SceneObject& parent, float edge, float height) {
    SceneObject& o = UIElement(name, parent, {.pivot = {0.5f, edge}, .size = {0, height}});
    auto& r = *o.GetComponent<UIRect>();
    // UIElement set both anchors to one point; here they are spread over the parent's width. With
    // the pivot on the same edge the strip grows inward: edge 1 and height 120 cover the top 120
    // units.
    r.anchorMin = {0, edge};
    r.anchorMax = {1, edge};
    return o;
}

Image& AddImage(SceneObject& o, const std::string& sprite, Color color) {
    auto& img = o.AddComponent<Image>();
    if (!sprite.empty()) img.SetSprite(sprite);
    img.color = color;
    return img;
}

UIText& AddText(SceneObject& o, const TextStyle& style) {
    auto& t = o.AddComponent<UIText>();
    t.text = style.text;
    t.fontSize = style.font;
    t.color = style.color;
    t.bold = style.bold;
    t.outline = style.outline;
    t.alignment = style.align;
    return t;
}

UIText& Caption(SceneObject& parent, const CaptionOptions& c) {
    // Both braced lists are positional and must follow the field order of Place and TextStyle;
    // swapping two fields of the same type there would still compile but mix up their values.
    SceneObject& o = UIElement(c.name, parent, {c.anchor, c.pivot, c.size, c.offset});
    return AddText(o, {c.text, c.font, c.color, c.bold, c.outline, c.align});
}

Slider& AddSlider(SceneObject& o) {
    auto& s = o.AddComponent<Slider>();
    s.back = Resources::LoadSprite("UI/SliderBack");
    s.fill = Resources::LoadSprite("UI/SliderFill");
    s.handle = Resources::LoadSprite("UI/SliderHandle");
    return s;
}

}  // namespace fm
