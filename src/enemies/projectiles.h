// What enemies throw and fire at the hero. Each projectile is a copy of a template, made by its thrower
// and started by its Init; it destroys its own scene object when it has done its work. Projectiles hurt
// only the hero, always through his armour (Player::DamExplosion).
//
//  - EnGrenade: grenades and barrels, on a parabola that lands on the ground line about one second
//    later; the blast hurts every hero collider inside the projectile's own area. EnMine is the same
//    with a slower spin.
//  - EnKnife: a straight, spinning throw; it hits if it lands within a unit of the hero.
//  - EnRocket: a straight flight that hits if it lands within a unit of the hero, and explodes.
//  - Drop and KnifeEn14: small throwing parts for an enemy's attack animation ("DropGrenade",
//    "DropKnife" at the frame the hand lets go).
#pragma once

#include <array>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/trigger.h"

class GameManager;

class EnGrenade : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::SceneObject> img;  // the picture, spun in flight
    float a = 0, b = 0, c = 0;     // the flight curve y = a x^2 + b x + c
    float dx = 0;                  // the x at which it is drawn next
    float speed = 10;              // units per second, toward smaller x
    float stopX = 0;               // x of the landing point
    fm::Vec3 posVec3;              // where it is drawn; z 1 in flight
    fm::Template explosionPref;
    fm::Ref<fm::TriggerArea> col;  // its own area, which is the blast's
    std::array<fm::TriggerArea*, 5> colliders{};
    fm::AreaFilter contactFilter = fm::AreaFilter::AcceptAll();
    int power = 10000;  // blast damage to the hero, before his armour
    float hight = 3;    // the curve's top above the higher of the start and the ground line

    // Starts an arc from `start` to the ground line near `finish`.x. A throw that would not travel left
    // (its landing point at or right of the start) explodes on its first frame where it stands.
    void Init(fm::Vec3 start, fm::Vec3 finish, int _power);
    // After each flight step: the spin.
    virtual void ExtraUpdate();
    virtual void InitValue() {}

    void OnFrame() override;

  private:
    void Explode();
};

// A thrown mine: the grenade's arc and blast, turning slowly.
class EnMine : public EnGrenade {
  public:
    fm::Vec3 rotation{0, 0, 25};
    void ExtraUpdate() override;
};

class EnKnife : public fm::Script {
  public:
    fm::Vec3 rotation{0, 0, 30};  // spin per physics step
    fm::Vec3 finish;
    fm::Vec3 start;

    // Flies to `_finish` in 0.8 s, easing in, and then checks whether it hit.
    void Init(fm::Vec3 _start, fm::Vec3 _finish);
    // The end of the flight: the hero takes 100 before armour if he is less than a unit away.
    void CheckDamage();

    void OnStep() override;
};

class EnRocket : public fm::Script {
  public:
    fm::Template explosionPref;

    // Flies to the hero's x give or take half a unit in 0.8 s, turned once to point at it.
    void Init(fm::Vec3 _start, fm::Vec3 _finish);
    // The end of the flight: 100..149 before armour if the hero is less than a unit away; explodes.
    void CheckDamage();
};

// Throws a knife from its template at the hero when the attack animation calls "DropKnife".
class KnifeEn14 : public fm::Script {
  public:
    fm::Template grenadePref;  // carries an EnKnife
    fm::Vec3 vec3;             // start of the last throw

    void OnCreated() override;
    void DropKnife();
};

// Lobs a grenade from its template at the hero when the attack animation calls "DropGrenade".
class Drop : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Template grenadePref;  // carries an EnGrenade
    fm::Vec3 vec3;             // start of the last throw
    float dam_level = 2;       // times the mission's enemy damage

    void OnCreated() override;
    void DropGrenade();
};

// The hero's world position, which every projectile aims at and measures its hit against; (0, 0, 0)
// when there is no hero.
fm::Vec3 HeroPosition(const GameManager* gm);
