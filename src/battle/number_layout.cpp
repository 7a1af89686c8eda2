#include "battle/number_layout.h"

#include <algorithm>
#include <cmath>

#include "battle/camera_fit.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"

NumberView NumberViewOf(const fm::Camera& camera) {
    const fm::Vec3 c = camera.object().position();
    const float half = camera.orthographicSize, wide = camera.HalfWidth();
    const fm::Vec2 canvas = fm::Canvas::SizeFor(fm::Engine::Current().backend().ScreenSize());
    const float band = canvas.y > 0 ? 2 * half * camera_fit::kHudTopCanvas / canvas.y : 0;
    return {c.x - wide, c.x + wide, c.y - half, c.y + half - band};
}

namespace number_layout {

namespace {

float HalfWidth(int chars, float fontSize) {
    return 0.5f * kCharWidth * fontSize * static_cast<float>(std::max(chars, 1));
}

}  // namespace

fm::Vec2 Inside(fm::Vec2 at, int chars, float fontSize, float riseLeft, const NumberView& view) {
    const float half = HalfWidth(chars, fontSize), tall = 0.5f * fontSize;
    fm::Vec2 out = at;
    // A view narrower than the text: its middle.
    if (view.right - view.left < 2 * half)
        out.x = 0.5f * (view.left + view.right);
    else
        out.x = std::clamp(at.x, view.left + half, view.right - half);
    const float highest = view.top - tall - riseLeft;
    if (out.y > highest) out.y = std::max(highest, view.bottom + tall);
    return out;
}

NumberPlacement Place(const std::vector<ShownNumber>& shown, fm::Vec2 at, bool hero, int chars,
                      float fontSize, const NumberView& view) {
    NumberPlacement out;
    std::vector<bool> gone(shown.size(), false);
    for (size_t i = 0; i < shown.size(); ++i) {
        const ShownNumber& n = shown[i];
        // The hero is one spot however far he has walked since: his numbers go with him, and a new one
        // put beside the last would stand on his bar.
        const bool sameSpot =
            n.hero == hero &&
            (hero || (std::abs(n.spot.x - at.x) < kSameSpot && std::abs(n.spot.y - at.y) < kSameSpot));
        if (!sameSpot) continue;
        if (n.age < kMergeAge) {
            out.mergeWith = static_cast<int>(i);
            return out;
        }
        gone[i] = true;
    }
    const float half = HalfWidth(chars, fontSize), tall = fontSize;
    const float side = 2 * half + 0.1f;
    // The numbers whose rise this one's would meet at `p`.
    const auto inTheWay = [&](fm::Vec2 p) {
        std::vector<int> in;
        for (size_t i = 0; i < shown.size(); ++i) {
            const ShownNumber& n = shown[i];
            if (gone[i] || std::abs(n.at.x - p.x) >= half + HalfWidth(n.width, fontSize)) continue;
            const float nLow = n.at.y - tall, nHigh = std::max(n.at.y, n.start.y + kRise) + tall;
            if (p.y + kRise >= nLow && p.y <= nHigh) in.push_back(static_cast<int>(i));
        }
        return in;
    };
    // The hero's own never go to his left, where his bar and head are.
    const fm::Vec2 offsets[] = {{0, 0}, {-side, 0}, {side, 0}, {-2 * side, 0}, {2 * side, 0}};
    bool placed = false;
    for (fm::Vec2 o : offsets) {
        if (hero && o.x < 0) continue;
        const fm::Vec2 q = Inside(at + o, chars, fontSize, kRise, view);
        if (inTheWay(q).empty()) {
            out.at = q;
            placed = true;
            break;
        }
    }
    if (!placed) {  // no room beside them: on its spot, and what is in its way goes
        out.at = Inside(at, chars, fontSize, kRise, view);
        for (int i : inTheWay(out.at)) gone[static_cast<size_t>(i)] = true;
    }
    for (size_t i = 0; i < gone.size(); ++i)
        if (gone[i]) out.retire.push_back(static_cast<int>(i));
    return out;
}

}  // namespace number_layout
