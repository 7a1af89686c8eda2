// Aiming and the camera fit. The crosshair follows the player's finger (or the mouse) while it is dragged
// from anywhere on the aim field, and stays where it is let go; resting on an enemy or a box, it makes the
// hero fire and deals a small hit of its own, at most once every 0.3 s in all. The camera fit, `Zoom`, is
// in battle/camera_fit.h.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/trigger.h"

class GameManager;
class Player;

// The crosshair: a world object with a trigger area.
class Aim : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Vec3 posVec3;      // where it rests; z never changes
    float distance = 0;    // from the main camera, measured when a drag starts
    bool isMoved = false;  // it follows the pointer
    fm::Ref<Player> playerScr;
    float timer = 0;  // game time before which it makes no further hit

    // Limits of where it may be, from the camera's x, and in height.
    static constexpr float kLeft = 6, kRight = 8, kLow = -2, kHigh = 4;
    static constexpr float kHitEvery = 0.3f;
    static constexpr int kHitMin = 10, kHitMax = 20;  // the upper end excluded

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerStay(fm::TriggerArea& other) override;

    // Starts a drag unless one is under way.
    void StartMove();
    // Ends a drag where the crosshair is.
    void Release();

  private:
    bool TakeHit();
};

// The invisible press area that travels with the camera: a press on it starts the crosshair's drag.
// HUD buttons lie over it and keep their presses.
class AimField : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<Aim> aim;
    fm::Vec3 posVec3{0, 0, -9};

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPress() override;
};

// A marker with no behaviour of its own.
class Check : public fm::Script {};
