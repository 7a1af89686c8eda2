/*
 * Works out where UI elements lie and keeps slider values within 0 to 1. RectOf climbs the parents
 * to the canvas, then on the way back turns each parent's rect and scale into the child's.
 */
#include "platform/ui.h"

#include <algorithm>

#include "platform/engine.h"

namespace fm {

float Canvas::ScaleFor(Vec2 screen) {
    // An empty window gives 1 because SizeFor and CanvasScreen divide by the result.
    if (screen.x <= 0 || screen.y <= 0) return 1.0f;
    // A 960 x 1080 window gives min(0.5, 1) = 0.5, hence a canvas of 1920 x 2160.
    return std::min(screen.x / kReference.x, screen.y / kReference.y);
}

Vec2 Canvas::SizeFor(Vec2 screen) {
    const float s = ScaleFor(screen);
    return {screen.x / s, screen.y / s};
}

namespace {
bool RectOf(const SceneObject& o, Rect& r, float& scale, Canvas** canvas) {
    if (auto* c = o.GetComponent<Canvas>()) {
        const Vec2 s = Canvas::SizeFor(Engine::Current().backend().ScreenSize());
        r = {0, 0, s.x, s.y};
        scale = 1.0f;
        if (canvas) *canvas = c;
        return true;
    }
    if (!o.parent()) return false;
    Rect pr;
    float ps = 1.0f;
    if (!RectOf(*o.parent(), pr, ps, canvas)) return false;
    const Vec3 lp = o.localPosition();
    const Vec3 ls = o.localScale();
    auto* u = o.GetComponent<UIRect>();
    if (!u) {  // a plain group: its parent's rect, moved and scaled
        r = pr;
        r.x += lp.x * ps;
        r.y += lp.y * ps;
        scale = ps * ls.x;
        return true;
    }
    const float ax0 = pr.x + u->anchorMin.x * pr.w, ax1 = pr.x + u->anchorMax.x * pr.w;
    const float ay0 = pr.y + u->anchorMin.y * pr.h, ay1 = pr.y + u->anchorMax.y * pr.h;
    // Under a parent 1920 wide at x 0 with ps 1, anchors and pivot at 0.5, size 100 and scale 2
    // give w = 200 and, at local x 0, a left edge of 960 - 100 = 860.
    const float w = ((ax1 - ax0) + u->size.x * ps) * ls.x;
    const float h = ((ay1 - ay0) + u->size.y * ps) * ls.y;
    const float px = ax0 + (ax1 - ax0) * u->pivot.x + lp.x * ps;
    const float py = ay0 + (ay1 - ay0) * u->pivot.y + lp.y * ps;
    r = {px - u->pivot.x * w, py - u->pivot.y * h, w, h};
    scale = ps * ls.x;
    return true;
}
}  // namespace

bool CanvasRectOf(const SceneObject& o, Rect& out, Canvas** canvas, float* scale) {
    float s = 1.0f;
    const bool ok = RectOf(o, out, s, canvas);
    if (scale) *scale = s;
    return ok;
}

void Slider::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    if (onValueChanged) {
        // A copy is called, so the handler may replace onValueChanged while it runs.
        auto f = onValueChanged;
        f(value_);
    }
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace fm
