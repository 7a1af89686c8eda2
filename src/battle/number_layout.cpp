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
    for (size_t i = 0; i < shown.size(); ++i) {
        const ShownNumber& n = shown[i];
        if (n.hero == hero && n.age < kMergeAge && std::abs(n.at.x - at.x) < kSameSpot &&
            std::abs(n.at.y - at.y) < kSameSpot + kRise * 0.5f) {
            out.mergeWith = static_cast<int>(i);
            return out;
        }
    }
    // Else the first free place near it: above, to either side, then further up.
    const float half = HalfWidth(chars, fontSize), line = kLine * fontSize / kFontSize;
    const float side = 2 * half + 0.1f;
    const auto overlaps = [&](fm::Vec2 p) {
        for (const ShownNumber& n : shown)
            if (std::abs(n.at.x - p.x) < half + HalfWidth(n.width, fontSize) &&
                std::abs(n.at.y - p.y) < 0.9f * line)
                return true;
        return false;
    };
    const fm::Vec2 offsets[] = {{0, 0},        {0, line},     {-side, 0},  {side, 0},
                                {0, 2 * line}, {-side, line}, {side, line}};
    fm::Vec2 p = Inside(at, chars, fontSize, kRise, view);
    for (fm::Vec2 o : offsets) {
        const fm::Vec2 q = Inside(at + o, chars, fontSize, kRise, view);
        if (!overlaps(q)) {
            p = q;
            break;
        }
    }
    out.at = p;
    return out;
}

}  // namespace number_layout
