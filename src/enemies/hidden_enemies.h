// Hidden enemies: they wait out of sight, behind a window, under the snow, in a car or above the
// field, and come out when the battle camera is near. Until they are active they take no damage.
#pragma once

#include "enemies/e_base.h"

// A soldier dug into the snow: his upper body rises out of it when the camera comes within 3 units.
class En9 : public E_Base {
  public:
    fm::Ref<fm::SceneObject> snow;
    bool isOpen = false;
    fm::Ref<fm::TriggerArea> box;

    void ExtraInit() override;
    fm::Routine CheckActive() override;
};

// A rifleman behind shutters that open when the camera comes within 3 units.
class Enemy4_window : public E_Base {
  public:
    fm::Ref<fm::SceneObject> win;
    bool isOpen = false;
    fm::Ref<fm::TriggerArea> box;

    void ExtraInit() override;
    void SoundAttack() override;
    fm::Routine CheckActive() override;
};

// A soldier who drops onto the field from above when the camera comes within 5 units.
class En_15 : public E_Base {
  public:
    bool isOpen = false;
    fm::Vec2 fposition;  // where he was placed

    // While he waits his feet are at least this high, and this far above the top of the view.
    static constexpr float kWaitFeet = 4.7f, kAboveView = 0.3f;

    void ExtraInit() override;
    void SoundAttack() override;
    fm::Routine CheckActive() override;
    // The drop is over: he fights.
    void Activation();
};

// A soldier in a car: the door slides open when the camera comes within 4 units and he steps out;
// killed, he leaves the car's wreck (`car`) behind.
class En_16 : public E_Base {
  public:
    fm::Ref<fm::SceneObject> door;
    fm::Ref<fm::SceneObject> leg;
    fm::Ref<fm::SceneObject> car;  // the wreck
    bool isOpen = false;
    fm::Ref<fm::TriggerArea> box;

    void ExtraInit() override;
    void Die() override;
    fm::Routine CheckActive() override;
    // The door is open: he fights.
    void OpenDoor();
};
