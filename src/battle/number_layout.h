// Where a new damage number goes so that numbers stay readable. A hit on the spot of a number of the same
// side adds to it while it is young, and later takes its place (the old one goes: one number a spot; the
// hero, who walks on under his numbers, is one spot wherever he is hit); a
// hit near another spot's floating number goes beside it, so the two rise side by side and never run
// into each other, and with no room beside them the older ones in its way go; every number keeps inside
// the view, clear of the HUD's top band. Pure functions of
// the numbers shown, so the pool and its tests share them.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace fm {
class Camera;
}

struct ShownNumber {
    fm::Vec2 at;     // where its text is now, world units
    fm::Vec2 start;  // where its text was put when it was handed out
    fm::Vec2 spot;   // where its hit landed (its text's place before it was moved aside)
    float age = 0;   // seconds since it was handed out
    bool hero = false;
    int width = 1;  // characters of its text
};

struct NumberPlacement {
    int mergeWith = -1;       // index into the shown numbers to add to, or -1 for a new number
    std::vector<int> retire;  // older numbers that go for the new one: its spot's, or, with no room
                              // beside them, those in its way
    fm::Vec2 at;              // where a new number's text goes
};

// The visible rectangle a number must keep inside: the camera's view less the HUD's top band.
struct NumberView {
    float left = 0, right = 0, bottom = 0, top = 0;
};

// The main camera's view less the HUD's top band (money, progress, pause), in world units.
NumberView NumberViewOf(const fm::Camera& camera);

namespace number_layout {

constexpr float kMergeAge = 0.3f;    // a hit this soon after another on the same spot adds to its number
constexpr float kSameSpot = 0.45f;   // how near (the numbers' starts) counts as the same spot
constexpr float kFontSize = 0.45f;   // the damage numbers' size
constexpr float kCharWidth = 0.62f;  // of the font's size, a character of a number in its bold face
constexpr float kRise = 1.0f;        // how far a number floats up while it is shown

// The number for a hit at `at` (where its text would go) with `chars` characters, in `fontSize` units.
NumberPlacement Place(const std::vector<ShownNumber>& shown, fm::Vec2 at, bool hero, int chars,
                      float fontSize, const NumberView& view);
// `at` moved the least distance to keep a text of `chars` characters inside the view, with room left
// above it for the rise it still has to make.
fm::Vec2 Inside(fm::Vec2 at, int chars, float fontSize, float riseLeft, const NumberView& view);

}  // namespace number_layout
