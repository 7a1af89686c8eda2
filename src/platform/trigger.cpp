#include "platform/trigger.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace fm {

Vec2 TriggerArea::WorldCenter() const {
    const Vec3 s = object().lossyScale();
    return object().position().XY() + Vec2{offset.x * s.x, offset.y * s.y};
}

void BoxArea::Bounds(Vec2& min, Vec2& max) const {
    const Vec3 s = object().lossyScale();
    const Vec2 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
    const Vec2 c = WorldCenter();
    min = c - half;
    max = c + half;
}

bool BoxArea::ContainsPoint(Vec2 p) const {
    Vec2 mn, mx;
    Bounds(mn, mx);
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

float CircleArea::WorldRadius() const {
    const Vec3 s = object().lossyScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

void CircleArea::Bounds(Vec2& min, Vec2& max) const {
    const float r = WorldRadius();
    const Vec2 c = WorldCenter();
    min = c - Vec2{r, r};
    max = c + Vec2{r, r};
}

bool CircleArea::ContainsPoint(Vec2 p) const {
    return Distance(p, WorldCenter()) <= WorldRadius();
}

bool TriggerArea::Overlaps(const TriggerArea& other) const {
    auto* c1 = circle_ ? static_cast<const CircleArea*>(this) : nullptr;
    auto* c2 = other.circle_ ? static_cast<const CircleArea*>(&other) : nullptr;
    if (c1 && c2)
        return Distance(c1->WorldCenter(), c2->WorldCenter()) <= c1->WorldRadius() + c2->WorldRadius();
    if (c1 || c2) {
        const CircleArea* c = c1 ? c1 : c2;
        const TriggerArea* box = c1 ? &other : this;
        Vec2 mn, mx;
        box->Bounds(mn, mx);
        const Vec2 p = c->WorldCenter();
        const Vec2 nearest{std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y)};
        return Distance(p, nearest) <= c->WorldRadius();
    }
    Vec2 a0, a1, b0, b1;
    Bounds(a0, a1);
    other.Bounds(b0, b1);
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
}

int OverlapArea(const TriggerArea& area, const AreaFilter& filter, std::span<TriggerArea*> results) {
    int n = 0;
    for (auto* other : Engine::Current().areas()) {
        if (n == static_cast<int>(results.size())) break;
        if (other == &area || !other->IsActive() || &other->object() == &area.object()) continue;
        if (other->object().destroyRequested()) continue;  // gone at the end of the frame: hit once only
        if (filter.accepts && !filter.accepts(*other)) continue;
        if (area.Overlaps(*other)) results[static_cast<size_t>(n++)] = other;
    }
    return n;
}

}  // namespace fm
