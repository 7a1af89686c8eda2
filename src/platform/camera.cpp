/*
 * Converts between window pixels and world units around the camera's position, and picks the main
 * camera. The two conversions are inverses in x and y and must change together.
 */
#include "platform/camera.h"

#include "platform/engine.h"
#include "platform/internal/engine_parts.h"

namespace fm {

float Camera::aspect() const {
    const Vec2 s = Engine::Current().backend().ScreenSize();
    // A window without height counts as square, which avoids dividing by zero.
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec2 s = Engine::Current().backend().ScreenSize();
    const Vec3 p = object().position();
    const float h = orthographicSize, w = orthographicSize * aspect();
    // For a 1600 by 800 window, size 5 and the camera at the origin, pixel (1200, 200) gives (5,
    // 2.5); y is flipped.
    return {p.x + (screen.x / s.x * 2.0f - 1.0f) * w, p.y + (1.0f - screen.y / s.y * 2.0f) * h, 0.0f};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 s = Engine::Current().backend().ScreenSize();
    const Vec3 p = object().position();
    const float h = orthographicSize, w = orthographicSize * aspect();
    return {((world.x - p.x) / w + 1.0f) * 0.5f * s.x, (1.0f - (world.y - p.y) / h) * 0.5f * s.y};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 o = ScreenToWorldPoint(screen);
    // The ray starts at the camera's own depth, not at the z of 0 the conversion returns.
    o.z = object().position().z;
    return {o, {0, 0, 1}};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (auto* c : Parts().cameras) {
        if (!c->IsActive()) continue;
        if (c->object().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace fm
