// Where a new damage number goes so that numbers stay readable: one that lands where another has just
// appeared, and for the same side, adds to it instead of piling a second string over it; one that lands
// near a number still floating is raised above it; and every number keeps inside the view, clear of the
// HUD's top band. Pure functions of the numbers shown, so the pool and its tests share them.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace fm {
class Camera;
}

struct ShownNumber {
    fm::Vec2 at;    // where its text is now, world units
    float age = 0;  // seconds since it was handed out
    bool hero = false;
    int width = 1;  // characters of its text
};

struct NumberPlacement {
    int mergeWith = -1;  // index into the shown numbers to add to, or -1 for a new number
    fm::Vec2 at;         // where a new number's text goes
};

// The visible rectangle a number must keep inside: the camera's view less the HUD's top band.
struct NumberView {
    float left = 0, right = 0, bottom = 0, top = 0;
};

// The main camera's view less the HUD's top band (money, progress, pause), in world units.
NumberView NumberViewOf(const fm::Camera& camera);

namespace number_layout {

constexpr float kMergeAge = 0.3f;    // a hit this soon after another on the same spot adds to its number
constexpr float kSameSpot = 0.45f;   // how near counts as the same spot
constexpr float kFontSize = 0.45f;   // the damage numbers' size; kLine is a line at that size
constexpr float kLine = 0.5f;        // a raised number's step, one line of text
constexpr float kCharWidth = 0.62f;  // of the font's size, a character of a number in its bold face
constexpr float kRise = 1.0f;        // how far a number floats up while it is shown

// The number for a hit at `at` (where its text would go) with `chars` characters, in `fontSize` units.
NumberPlacement Place(const std::vector<ShownNumber>& shown, fm::Vec2 at, bool hero, int chars,
                      float fontSize, const NumberView& view);
// `at` moved the least distance to keep a text of `chars` characters inside the view, with room left
// above it for the rise it still has to make.
fm::Vec2 Inside(fm::Vec2 at, int chars, float fontSize, float riseLeft, const NumberView& view);

}  // namespace number_layout
