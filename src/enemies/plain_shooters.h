// Plain shooters: the plain enemy's single instant shots, each kind with its own sound and attack
// animation.
#pragma once

#include "enemies/e_base.h"

// A soldier with a heavy pistol.
class En_1 : public E_Base {
  public:
    void SoundAttack() override;
};

// A marksman with a long rifle.
class Enemy3_rifle : public E_Base {
  public:
    void SoundAttack() override;
    void PlayAnimation() override;
};

// A soldier who hurls a burning bottle; the hit lands with the throw.
class Enemy5_molotov : public E_Base {
  public:
    void PlayAnimation() override;
};
