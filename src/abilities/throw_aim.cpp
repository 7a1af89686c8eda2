#include "abilities/throw_aim.h"

#include "core/game_manager.h"
#include "platform/input.h"

namespace {
constexpr float kArcTop = 3;  // the middle of the arc above the target's height
}

fm::Vec3 PointerInWorld(const fm::Camera* camera, float planeZ) {
    if (!camera) return {};
    const fm::Ray ray = camera->ScreenPointToRay(fm::Input::pointerPosition());
    if (ray.direction.z == 0) return {ray.origin.x, ray.origin.y, planeZ};
    const float t = (planeZ - ray.origin.z) / ray.direction.z;
    const fm::Vec3 at = ray.origin + ray.direction * t;
    return {at.x, at.y, planeZ};
}

ArcCurve ArcThrough(fm::Vec3 start, fm::Vec3 finish) {
    const float x1 = start.x, y1 = start.y, x3 = finish.x, y3 = finish.y;
    const float x2 = x1 + (x3 - x1) * 0.5f;
    const float y2 = y3 + kArcTop;
    // A target straight above or below the thrower has no arc across: a flat line at his height,
    // which places no point and never flies.
    if (x2 == x1) return {0, 0, y1};
    ArcCurve k;
    k.a = (y3 - (x2 * y1 + (y2 - y1) * x3 - y2 * x1) / (x2 - x1)) / ((x3 - x1 - x2) * x3 + x2 * x1);
    k.b = (y2 - y1) / (x2 - x1) - (x2 + x1) * k.a;
    k.c = (x2 * y1 - y2 * x1) / (x2 - x1) + x2 * (k.a * x1);
    return k;
}

bool ThrowAim::Start(const GameManager* gm) {
    // No aiming while the battle stands still (a panel is over it).
    if (isTrace_ || !gm || !gm->isPlay) return false;
    Show(true);
    isTrace_ = true;
    return true;
}

bool ThrowAim::Aiming(const GameManager* gm) {
    if (!isTrace_) return false;
    if (!gm || !gm->isPlay) {
        isTrace_ = false;
        Show(false);
        return false;
    }
    return true;
}

bool ThrowAim::Released(const GameManager& gm, fm::Vec3 target) {
    if (!fm::Input::letGoThisFrame()) return false;
    isTrace_ = false;
    Show(false);
    return !(target.y < gm.groundY);
}

void ThrowAim::Show(bool shown) {
    if (fm::SceneObject* mark = mark_()) mark->SetActive(shown);
}
