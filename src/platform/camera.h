// The orthographic camera: which part of the world the window shows.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace fm {

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

class Camera : public Component {
  public:
    float orthographicSize = 5.0f;  // half the visible height, world units
    Color background = Color::Rgb(0x202830);
    // Width over height of the window it draws to.
    float aspect() const;
    float HalfWidth() const { return orthographicSize * aspect(); }

    // Screen pixels have their origin at the top left, y down.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    // The shown camera on the object tagged "MainCamera", else the first shown camera.
    static Camera* main();
};

}  // namespace fm
