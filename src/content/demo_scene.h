// The demo scene "Demo": a marching soldier on a scrolling field, an enemy, an aiming arc, a damage number,
// a panel with text in English and Russian, a slider for the music and a button. It shows what the engine
// draws and is the real-window tests' scene.
#pragma once

#include "platform/math.h"

namespace fm {

class Engine;

void RegisterDemoScene(Engine& engine);

namespace demo {
// The button "Demo.Click" is anchored at the bottom centre of the canvas, its centre this many canvas
// units above the bottom edge: in a 960x540 window (canvas scale 0.5) its centre is pixel (480, 485).
constexpr float kButtonAboveBottom = 110;
constexpr Vec2 kButtonSize{380, 120};
// The lamp beside it (a plain square): red until the button is clicked, then green. Its centre is this far
// right of the button's centre, in canvas units.
constexpr float kLampRightOfButton = 300;
constexpr float kLampSize = 56;
constexpr unsigned kLampRed = 0xC9392B;
constexpr unsigned kLampGreen = 0x6CC04A;
// The camera's background, the sky's top colour.
constexpr unsigned kSkyTop = 0x7FB2D6;
}  // namespace demo

}  // namespace fm
