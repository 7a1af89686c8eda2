// The hero. He has no controls of his own: he dresses by the bought upgrades, takes his combat values
// from the balance tables, walks right and brakes when an active enemy is near, turns his upper body to
// the nearest active enemy and fires at his weapon's rate, takes gunfire and explosions through his
// armour, and ends the mission: past the end line he wins; fallen, he runs off the left of the view.
#pragma once

#include "platform/animator.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"

class GameManager;
class SoundManager;
class E_Base;

class Player : public fm::Script {
  public:
    GameManager* GM = nullptr;
    SoundManager* SM = nullptr;
    int max_hp = 0;
    int cur_hp = 0;  // never below 0
    int gun_sound = 0;
    int dam_knife = 0;
    int dam_gun = 0;
    int dam_machine = 0;
    int dam_grenade = 0;
    int dam_dog = 0;
    float posX = 0;  // the master copy of his x: every step places him from it
    float maxSpeed = 0.08f;
    float delay = 0.6f;  // seconds between shots
    float curSpeed = 0;  // units per physics step
    float armor_bullet = 1;
    float armor_explosion = 1;
    // Content: the parts of his object tree.
    fm::Ref<fm::SceneObject> body, bodyGun, bodyMachine, legRun, legStop, lineHp;
    fm::Vec2 scaleHP{1, 1};
    fm::Ref<fm::Animator> animationGun, animationMachine;
    fm::Ref<fm::LineRenderer> lineGun, lineMachine;
    bool isRun = false;
    bool isAlive = true;
    fm::Ref<E_Base> target;
    float mangle = 0;  // last aiming angle, degrees 0..180
    float width = 0;   // start width of both flash lines
    float timer = 0;   // game time from which the next shot is allowed
    fm::Ref<fm::SpriteRenderer> head_1, head_2, body_1, body_2, gun, machine, back;
    float maxDistance = 0;  // world x he must pass to win

    // Where he walks: a fixed line of the battlefield.
    static constexpr float kLineY = -1.86f, kLineZ = -5.0f;
    // Enemies aim this far below his centre (GameManager.playerPos, which the level controller sets).
    static constexpr float kAimBelowCentre = 0.5f;

    void OnFirstFrame() override;
    void OnStep() override;
    void OnFrame() override;

    // One shot at `target` with the current weapon.
    void Attack();
    void Init_Machine();
    void Stop_Machine();
    // Gunfire, through the light armour.
    void DamGun(int n);
    // Explosions, through the heavy armour.
    void DamExplosion(int n);
    // Hit points without armour.
    void Damage(int n);
    // Starts the camera following once he has come far enough right; started by the name "CheckFollow".
    fm::Routine CheckFollow();

  private:
    void ChooseTarget();
    void AimBody();
    void Fall();
    void ShowLegs(bool run);
    void Place();
};
