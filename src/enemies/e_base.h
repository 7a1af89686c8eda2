// The enemy record that the hero, the crosshair, the abilities and every enemy kind share, and the plain
// enemy's life: it waits until the battle camera comes near, aims at the hero, attacks on a timer with an
// instant hit, takes damage and, at 0 hit points, pays its reward, scatters debris and goes.
//
// A kind derives from E_Base and overrides a few of the virtual steps below.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/trigger.h"

class GameManager;
class SoundManager;
class E_Hp;

class E_Base : public fm::Script {
  public:
    GameManager* GM = nullptr;
    SoundManager* SM = nullptr;
    bool isFree = false;
    bool isActive = false;
    int maxLife = 0;
    int money = 0;
    int exp = 0;
    int damage = 0;
    // Multipliers of the mission's balance tables, set on each placed enemy.
    float hp_level = 1;
    float dam_level = 1;
    float delay = 5;  // seconds between attacks, before a random 0.1..0.5
    int curLife = 0;
    fm::Ref<E_Hp> hp;
    float timer = 0;  // game time before which it does not attack
    fm::Ref<fm::Animator> animationGun;
    fm::Ref<fm::LineRenderer> lineGun;  // held for the shot line; nothing draws with it
    fm::Ref<fm::SceneObject> bodyAim;   // turned toward the hero

    // A kind's own set-up, run during start before the stats are computed.
    virtual void ExtraInit() {}
    virtual void SoundAttack();
    // Turns bodyAim toward the hero; every frame while active.
    virtual void Aiming();
    // Attacks when the timer allows; every frame while active.
    virtual void Attack();
    virtual void PlayAnimation();
    // Called by a kind's attack animation when a projectile leaves the hand.
    virtual void AnimationEvent() {}
    // The hero's gunfire.
    virtual void DamGun(int n);
    // Thrown knives and dogs' bites.
    virtual void DamKnife(int n);
    // Pays the rewards, scatters debris and frees the enemy.
    virtual void Die();
    // The activation routine, started by the name "CheckActive".
    virtual fm::Routine CheckActive();

    // Unregisters and destroys the enemy; runs once.
    void Free();
    // Takes it out of the hero's list of enemies (the last entry that is it), if it is there.
    void Unlist();
    // The hero's grenade.
    void DamExplosion(int n);
    // Takes n hit points; the common end of every damage entry. Ignored while not active.
    void Damage(int n);

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

  protected:
    // Joins the fight: active, in the hero's list of enemies, its first attack a second from now.
    void Activate(bool setTimer = true);
    // The attack of the kinds whose animation does the work (throwers): when the timer allows, the
    // animator starts `state` from its rest pose and the next attack waits delay + 0.1..1.0 s. The
    // animation's release event does the rest.
    void AnimatedAttack(const char* state);

    // How a kind behind a door or a window comes out: when it is near (its x less than `distance`
    // right of the camera) it opens, showing `atOpening`; at the next check it starts fighting,
    // showing `atActivation`. Checks come at once and then every `interval` seconds.
    struct Reveal {
        float distance = 3;
        float interval = 0.5f;
        bool* isOpen = nullptr;  // the kind's own flag
        std::vector<fm::Ref<fm::SceneObject>> atOpening, atActivation;
        fm::Ref<fm::TriggerArea> boxAtOpening, boxAtActivation;  // enabled then
        bool timerAtOpening = false;  // the first attack is counted from the opening, not the activation
    };
    fm::Routine OpenThenActivate(Reveal r);
    // The HP bar's scene object, or null.
    fm::SceneObject* HpObject() const;
};

// Shows or hides a part a kind refers to, when it has it.
void ShowPart(const fm::Ref<fm::SceneObject>& part, bool shown);
void EnablePart(const fm::Ref<fm::TriggerArea>& area, bool enabled);

// Holds the game state for an enemy's aiming part.
class E_aim : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::SceneObject> body;
    void OnCreated() override;
};
