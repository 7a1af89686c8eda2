// The dog button of the battle HUD and the dogs it sends. A mission carries equipment level + 1 dogs,
// none at all until the dog upgrade is bought. Each press sends one dog: it runs in from beyond the left
// edge of the view along the ground, bites every enemy it runs into, springing back after each bite,
// until its five bites are spent, and leaves once it has run past the right of the view. Several dogs
// may run at once.
#pragma once

#include "abilities/ability_slot.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/trigger.h"
#include "platform/ui.h"

class GameManager;
class SoundManager;

class Btn_Dog : public fm::Script {
  public:
    GameManager* GM = nullptr;
    SoundManager* SM = nullptr;
    fm::Ref<fm::UIText> numTxt;
    int num = 0;  // dogs left in this mission
    bool isAvaliable = false;
    fm::Template dogPref;  // carries a Dog
    fm::Ref<fm::Image> icon;

    static constexpr int kSlot = SlotIndex(Slot::Dog);  // upgradeArr slot and icon slot
    static constexpr int kAmmoSlot = 4;                 // ammoArr slot of the dogs carried

    void OnFirstFrame() override;
    // A press on the button.
    void OnPress() override { CreateDog(); }

    // Sends a dog when one is left.
    void CreateDog();

  private:
    AbilitySlot ability_{Slot::Dog, isAvaliable, icon, numTxt};
};

// One dog, a copy of the button's template. It places itself just beyond the left edge of the view and
// runs right on the ground line; its running look follows the dog upgrade level.
class Dog : public fm::Script {
  public:
    GameManager* GM = nullptr;
    int id = 0;          // dog upgrade level: selects the running state "Dog<id>Run"
    float curSpeed = 0;  // units per physics step; negative while it springs back from a bite
    float maxSpeed = 0.2f;
    int numAttack = 5;  // bites left
    fm::Vec3 posVec3;   // only x changes after the placement
    fm::Ref<fm::Animator> clip;

    static constexpr float kStartBehind = 11;  // left of the camera's x
    static constexpr float kGoneAhead = 10;    // right of the camera's x: it has left the battle
    static constexpr float kRunY = -2.02f;     // its paws on the ground line
    static constexpr float kAccel = 0.01f;     // per step
    static constexpr float kSpringBack = -0.15f;
    static constexpr int kBites = 5;  // the dog's damage is shared among this many bites

    Dog() {
        Expose("StopAttack", [this] { StopAttack(); });
    }
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnStep() override;
    void OnTriggerEnter(fm::TriggerArea& other) override;
    // Called by the bite's animation when it ends; the dog itself has nothing to do then.
    void StopAttack() {}
};
