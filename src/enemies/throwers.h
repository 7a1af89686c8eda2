// Throwers: their attack is an animation, and the animation's release event lets the projectile go:
// barrels, mines and grenades on EnGrenade's arc, rockets on EnRocket's straight flight, and the knife
// that a KnifeEn14 on the enemy throws. The attack itself deals no damage and makes no sound.
#pragma once

#include "enemies/e_base.h"
#include "platform/engine.h"

// A knife man behind a door: the door opens when the camera comes within 3 units, and a second later
// he steps out and fights.
class En_14 : public E_Base {
  public:
    fm::Ref<fm::SceneObject> door;
    fm::Ref<fm::SceneObject> legs;
    bool isOpen = false;

    void ExtraInit() override;
    void Attack() override;
    fm::Routine CheckActive() override;
};

// Throws explosive barrels over his head.
class En_21 : public E_Base {
  public:
    fm::Template barrelPref;  // carries an EnGrenade

    void Attack() override;
    void AnimationEvent() override;
};

// Lobs mines; he does not turn.
class En_29 : public E_Base {
  public:
    fm::Template minePref;  // carries an EnMine

    void Aiming() override {}
    void Attack() override;
    void AnimationEvent() override;
};

// Throws grenades from a window whose shutters open when the camera comes within 3 units; he does not
// turn.
class En_30 : public E_Base {
  public:
    fm::Template minePref;  // carries an EnGrenade
    fm::Ref<fm::SceneObject> win;
    bool isOpen = false;

    void ExtraInit() override;
    void Aiming() override {}
    void Attack() override;
    void AnimationEvent() override;
    fm::Routine CheckActive() override;
};

// Fires rockets from the shoulder.
class En_32 : public E_Base {
  public:
    fm::Template rocketPref;  // carries an EnRocket

    void Attack() override;
    void AnimationEvent() override;
};
