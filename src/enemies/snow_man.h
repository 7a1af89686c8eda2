// The snowman: a harmless target. Every shot of the hero's guns takes exactly 3 of its hit points;
// killed, it bursts into snowballs and its head, and pays nothing.
#pragma once

#include "enemies/e_base.h"
#include "platform/engine.h"

class SnowMan : public E_Base {
  public:
    fm::Template headPref;      // a piece of debris with a GravityObject
    fm::Template snowballPref;  // the same

    static constexpr int kShotDamage = 3, kSnowballs = 7;

    void Aiming() override {}
    void Attack() override {}
    void DamGun(int n) override;
    void Die() override;
};
