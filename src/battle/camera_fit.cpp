#include "battle/camera_fit.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {}  // namespace

namespace camera_fit {

ViewFit Fit(const ViewNeeds& needs) {
    const float a = std::max(needs.aspect, 0.1f);
    const float left = needs.followX - kLeftOfFollow;
    float size = std::max(kBaseSize, kMinWidth / (2 * a));
    float right = left + 2 * size * a;
    float top = 0;  // the highest a fighting enemy reaches, above the ground line
    // The left edge stays: the hero is there, and no enemy ever fights from behind him (they all stand
    // ahead of where he starts, and wake as the view comes near them).
    for (const WorldBox& b : needs.fighting) {
        right = std::max(right, b.right + kMargin);
        top = std::max(top, b.top + kMargin - needs.groundY);
    }
    // Wide enough for all of them, and tall enough that the highest stays under the HUD's band.
    size = std::max(size, (right - left) / (2 * a));
    const float clear = 1.0f - kGroundShare - needs.hudTop;
    if (clear > 0) size = std::max(size, top / (2 * clear));
    const float bottom = needs.groundY - kGroundShare * 2 * size;
    return {size, {left + size * a, bottom + size}};
}

}  // namespace camera_fit

void Zoom::OnFrame() {
    fm::Camera* cam = fm::Camera::main();
    GameManager* gm = GameManager::instance;
    if (!cam) return;
    fm::SceneObject& o = cam->object();
    const fm::Vec3 follow = o.parent() ? o.parent()->position() : fm::Vec3{};
    ViewNeeds needs{.aspect = cam->aspect(), .followX = follow.x, .groundY = groundY};
    const fm::Vec2 canvas = fm::Canvas::SizeFor(fm::Engine::Current().backend().ScreenSize());
    if (canvas.y > 0) needs.hudTop = camera_fit::kHudTopCanvas / canvas.y;
    if (fighting) needs.fighting = fighting();
    const ViewFit want = camera_fit::Fit(needs);

    // A new shape of window, or the first frame, starts where it needs to be; otherwise the view eases
    // out quickly and, once it has been wider than needed for a moment, back in slowly.
    const float dt = fm::Time::deltaTime();
    if (size_ <= 0 || needs.aspect != aspect_) {
        size_ = want.size;
        heldFor_ = 0;
    } else if (want.size > size_) {
        size_ += (want.size - size_) * std::min(1.0f, kOutPerSecond * dt);
        heldFor_ = 0;
    } else if (want.size < size_) {
        heldFor_ += dt;
        if (heldFor_ >= kHoldSeconds) size_ += (want.size - size_) * std::min(1.0f, kInPerSecond * dt);
    }
    aspect_ = needs.aspect;
    cam->orthographicSize = size_;
    // Placed for the size it has now: the left edge and the ground line keep their places on screen.
    const float a = needs.aspect;
    const float x = follow.x - camera_fit::kLeftOfFollow + size_ * a;
    const float y = groundY - camera_fit::kGroundShare * 2 * size_ + size_;
    o.SetLocalPosition({x - follow.x, y, o.localPosition().z});
    if (gm) gm->deltaX = o.localPosition().x;
}
