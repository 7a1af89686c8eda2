// What the grenade and knife buttons share: the point under the finger in the plane they aim in, and the
// grenade's arc through the thrower, a point above the middle and the target.
#pragma once

#include "platform/camera.h"
#include "platform/math.h"
#include "platform/object.h"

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
