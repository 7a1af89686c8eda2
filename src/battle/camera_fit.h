// The battle camera's fit to the window and to the fight. The view keeps the hero near its left edge
// and opens to the right, where the enemies come from; it is as tall as a 16:9 screen shows (10.5
// units) unless the fight needs more: then it widens, just enough and smoothly, until every enemy that
// is fighting, with its bar, lies inside it and under the HUD's top band. The ground line stays at the
// same height on the screen, a quarter up, so the ability buttons always sit on the earth under it.
//
// An enemy fights from 12 units right of the followed point, past the right edge of a screen of any
// fixed width that still shows the hero; a fixed 17.8 units across (as narrow screens once kept) left
// the riflemen at the back of a group, and a gunship at its next point, shooting from off screen.
#pragma once

#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

// A box in the world, units.
struct WorldBox {
    float left = 0, bottom = 0, right = 0, top = 0;
};

struct ViewNeeds {
    float aspect = 16.0f / 9;  // the window's width over its height
    float followX = 0;         // the followed point: the hero's x + 7
    float groundY = -2.5f;
    float hudTop = 0.148f;           // of the view's height, the HUD's band along the top
    std::vector<WorldBox> fighting;  // every enemy that fights, with its bar and the room it moves in
};

struct ViewFit {
    float size = 0;  // half the visible height
    fm::Vec2 centre;
};

namespace camera_fit {

constexpr float kBaseSize = 5.25f;     // half the height a 16:9 screen shows
constexpr float kLeftOfFollow = 8.7f;  // the view's left edge from the followed point: the hero 1.7 in
constexpr float kMinWidth = 14.0f;     // a narrower window still shows this much across
constexpr float kGroundShare = 0.25f;  // of the view's height, below the ground line
constexpr float kMargin = 0.3f;        // round a fighting enemy
// Canvas units along the top of the HUD: the money and health plates, the progress bar, the pause button.
constexpr float kHudTopCanvas = 196;

ViewFit Fit(const ViewNeeds& needs);

}  // namespace camera_fit

// The camera fit, on the battle camera (a child of the level controller's object, which follows the
// hero): it sets the camera's size and its place under the followed point every frame, moving towards
// what the fight needs (out quickly, back in slowly), and records the sideways offset in
// GameManager.deltaX. `groundY` is the battlefield's, and `fighting` gives where every enemy that fights
// may be (both content: the enemies lie above the battle's scripts).
class Zoom : public fm::Script {
  public:
    float groundY = -2.5f;
    std::function<std::vector<WorldBox>()> fighting;

    void OnFrame() override;

    static constexpr float kOutPerSecond = 8.0f;  // of the gap to the needed size, per second
    static constexpr float kInPerSecond = 1.2f;
    static constexpr float kHoldSeconds = 0.8f;  // before it goes back in

  private:
    float size_ = 0;     // 0 until the first frame: then it starts where the fight needs it
    float heldFor_ = 0;  // seconds the view has been wider than needed
    float aspect_ = 0;
};
