/*
 * Each enemy is put out of sight in ExtraInit and then waits in CheckActive until its x is near
 * enough to the camera's. En9 and Enemy4_window leave the waiting to OpenThenActivate, while En_15
 * and En_16 run their own loop and join the fight once a tween has finished. In every kind isOpen
 * marks that the coming-out has begun, which is earlier than being active.
 */
#include "enemies/hidden_enemies.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace {
constexpr float kDoorSlide = 0.95f, kDoorTime = 0.2f;  // the car door: units along x, seconds
constexpr float kDropTime = 1.5f;                      // seconds
}  // namespace

// ---- En9

void En9::ExtraInit() {
    ShowPart(snow, false);
    if (fm::SceneObject* bar = HpObject()) bar->SetActive(false);
    ShowPart(bodyAim, false);
    EnablePart(box, false);
}

fm::Routine En9::CheckActive() {
    // Nothing is listed for the opening, so his body, bar and hit area all appear at the
    // activation, one check later. The coroutine keeps its own copy of the settings, but isOpen is
    // a pointer into this enemy.
    return OpenThenActivate({.distance = 3,
                             .interval = 0.5f,
                             .isOpen = &isOpen,
                             .atActivation = {HpObject(), bodyAim},
                             .boxAtActivation = box});
}

// ---- Enemy4_window

void Enemy4_window::ExtraInit() {
    ShowPart(win, false);
    if (fm::SceneObject* bar = HpObject()) bar->SetActive(false);
    ShowPart(bodyAim, false);
    EnablePart(box, false);
}

void Enemy4_window::SoundAttack() {
    if (SM) SM->Gun_4();
}

fm::Routine Enemy4_window::CheckActive() {
    // The window part shows half a second before the man does, and his first attack is already
    // being timed from that moment.
    return OpenThenActivate({.distance = 3,
                             .interval = 0.5f,
                             .isOpen = &isOpen,
                             .atOpening = {win},
                             .atActivation = {HpObject(), bodyAim},
                             .boxAtActivation = box,
                             .timerAtOpening = true});
}

// ---- En_15

void En_15::ExtraInit() {
    const fm::Vec3 at = object().position();
    // Saved before he is lifted, because the drop in CheckActive brings him back to this y.
    fposition = {at.x, at.y};
    // Out of sight: his feet (the bottom of his area) above the top of the view, and at least at the
    // height the field was laid out for, however tall the window makes the view.
    float below = 0;
    if (const auto* area = object().GetComponent<fm::TriggerArea>()) {
        fm::Vec2 min, max;
        area->Bounds(min, max);
        // The height of his origin above his feet, added back below so that the feet clear the
        // view. With the camera at y 0 and a half-height of 6, the feet go to 6.3; with a
        // half-height of 4 that would be 4.3, so 4.7 is used.
        below = at.y - min.y;
    }
    float feet = kWaitFeet;
    if (const fm::Camera* cam = fm::Camera::main())
        feet = std::max(feet, cam->object().position().y + cam->orthographicSize + kAboveView);
    object().SetPosition({at.x, feet + below, at.z});
}

void En_15::SoundAttack() {
    if (SM) SM->MachineGun_3();
}

fm::Routine En_15::CheckActive() {
    for (;;) {
        if (!isOpen && object().position().x - GM->camPosX < 5.0f) {
            isOpen = true;
            fm::Ref<En_15> self(this);
            // OutBack carries him slightly past the target height before he settles on it. He
            // stays inactive, and so takes no damage, until the tween completes.
            fm::Tweens::MoveY(object(), fposition.y, kDropTime).SetEase(fm::Ease::OutBack).OnComplete([self] {
                if (self) self->Activation();
            });
            co_return;
        }
        co_await fm::Wait(0.5f);
    }
}

void En_15::Activation() {
    Activate();
}

// ---- En_16

void En_16::ExtraInit() {
    ShowPart(leg, false);
    if (fm::SceneObject* bar = HpObject()) bar->SetActive(false);
    ShowPart(bodyAim, false);
    ShowPart(car, false);
    EnablePart(box, false);
}

fm::Routine En_16::CheckActive() {
    for (;;) {
        // Also true once the camera has passed him, since the difference is then negative.
        if (!isOpen && object().position().x - GM->camPosX < 4.0f) {
            isOpen = true;
            fm::Ref<En_16> self(this);
            if (door) {
                fm::Tweens::MoveX(*door, door->position().x + kDoorSlide, kDoorTime).OnComplete([self] {
                    if (self) self->OpenDoor();
                });
            } else {
                // With no door to slide there is no tween to wait for, so he comes out at once.
                OpenDoor();
            }
            co_return;
        }
        co_await fm::Wait(0.5f);
    }
}

void En_16::OpenDoor() {
    ShowPart(leg, true);
    if (fm::SceneObject* bar = HpObject()) bar->SetActive(true);
    ShowPart(bodyAim, true);
    EnablePart(box, true);
    Activate();
}

void En_16::Die() {
    // Shown first, because the base step ends by freeing the enemy.
    ShowPart(car, true);
    E_Base::Die();
}
