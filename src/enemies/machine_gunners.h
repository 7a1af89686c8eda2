// Machine gunners: bursts of three shots, each a third of the enemy's damage, 0.2 s apart, with one
// sound for the whole burst.
#pragma once

#include "enemies/e_base.h"

class En_Machingun : public E_Base {
  public:
    int numAttack = 3;     // shots left in the current burst
    bool isSound = false;  // the burst's sound has played

    void Attack() override;

  protected:
    // One step of the burst, with the animator playing `state` at each shot.
    void Burst(const char* state);
};

class En_20 : public En_Machingun {
  public:
    void SoundAttack() override;
};

class En_33 : public En_Machingun {
  public:
    void SoundAttack() override;
};

// A machine gunner behind a door that slides open when the camera comes within 3 units.
class En_28 : public En_Machingun {
  public:
    fm::Ref<fm::SceneObject> door;
    bool isOpen = false;
    fm::Ref<fm::SceneObject> leg;
    fm::Ref<fm::TriggerArea> box;

    void ExtraInit() override;
    void SoundAttack() override;
    fm::Routine CheckActive() override;
};

// A machine gun mounted on a vehicle; killed, it leaves the wreck (`car`) behind.
class En_31 : public En_Machingun {
  public:
    fm::Ref<fm::SceneObject> car;  // the wreck, shown when it dies

    void ExtraInit() override;
    void Aiming() override {}
    void Die() override;
};
