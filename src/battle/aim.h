// Aiming and the camera fit. The crosshair follows the player's finger (or the mouse) while it is dragged
// from anywhere on the aim field, and stays where it is let go; resting on an enemy or a box, it makes the
// hero fire and deals a small hit of its own, at most once every 0.3 s in all. The camera fit keeps the
// battlefield's visible width on narrow screens and opens the extra width of wide ones on one side.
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

// Fits the battle camera to the window: narrower than 1.7 it keeps the visible width of 17.8 units;
// wider, it keeps the scene's size and shifts the camera by the extra half-width times adaptPosition
// (1: the right edge stays, the extra opens on the left; -1 the other way; 0 centred), recorded in
// GameManager.deltaX. The fit is made before the first frame and again whenever the window's shape
// changes, always from the scene's own size, so a resize never drifts.
class Zoom : public fm::Script {
  public:
    int adaptPosition = 1;
    float defaultAspectRatio = 1.7f;
    float defaultWidth = 8.9f;  // half the visible width that narrow screens keep

    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void Fit();
    float sceneSize_ = 0;  // the camera's orthographic size as the scene set it
    float fittedAspect_ = 0;
};

// A marker with no behaviour of its own.
class Check : public fm::Script {};
