// What the grenade and knife buttons share: the point under the finger in the plane they aim in, and the
// grenade's arc through the thrower, a point above the middle and the target.
#pragma once

#include <functional>

#include "platform/camera.h"
#include "platform/math.h"
#include "platform/object.h"

class GameManager;

// The plane the throws are aimed in: the crosshair's, in front of every figure, so the marks that
// show a target are never hidden behind the enemy they are put on.
inline constexpr float kThrowAimZ = -8.0f;

// Where the ray from `camera` through the pointer meets the plane z = `planeZ`; with the orthographic
// battle camera its x and y are the pointer's in the world. The origin when there is no camera.
fm::Vec3 PointerInWorld(const fm::Camera* camera, float planeZ);

// The parabola y = a x^2 + b x + c from `start` through a point 3 above `finish` halfway across to
// `finish`, in single precision and in this order, as the shown arc and the thrown grenade both use it.
struct ArcCurve {
    float a = 0, b = 0, c = 0;
    float At(float x) const { return c + (x * b + x * (a * x)); }
};
ArcCurve ArcThrough(fm::Vec3 start, fm::Vec3 finish);

// The aiming of a throw from its button, the grenade's and the knife's alike: a press on the button starts
// it while the battle runs, it follows the finger, and letting go throws, unless the finger is let go below
// the ground line (over the buttons), which calls the throw off. A battle that stops under the finger (a
// panel opens, the window loses its focus) ends it: the release that follows throws nothing.
class ThrowAim {
  public:
    // `isTrace` is the button's own flag; `mark` gives what shows the aim (the arc or the line), which
    // is shown only while aiming.
    ThrowAim(bool& isTrace, std::function<fm::SceneObject*()> mark)
        : isTrace_(isTrace), mark_(std::move(mark)) {}

    // Starts aiming unless it is under way or the battle stands still; true when it started.
    bool Start(const GameManager* gm);
    // In the button's frame: true while the aiming goes on in this frame, when the button shows its mark
    // at the finger.
    bool Aiming(const GameManager* gm);
    // Then: true when the finger was let go in this frame above the ground line, and the throw goes to
    // `target`. A release ends the aiming either way.
    bool Released(const GameManager& gm, fm::Vec3 target);

  private:
    void Show(bool shown);
    bool& isTrace_;
    std::function<fm::SceneObject*()> mark_;
};
