// The sound effects, each rendered dry and full length; loudness and fades are set afterwards.
#pragma once

#include "soundgen/dsp.h"

namespace fm::soundgen {

Buffer KnifeThrow();
Buffer ButtonClick();
// weight 0 (lightest, snappiest) to 3 (heaviest, deepest, longest tail).
Buffer PistolShot(int weight);
// Two different cries: 0 a long falling "aargh", 1 a shorter, rougher "ugh-ah".
Buffer DeathCry(int which);
Buffer Reload();
Buffer RifleShot();
Buffer Explosion();
Buffer MachineGunPutAway();
Buffer MachineGunShot();
Buffer DogBarks();
Buffer GrenadePin();
Buffer HeroGrenadeExplosion();
// Enemy machine guns 0 to 2: short bursts with their own rate and tone.
Buffer EnemyMachineGun(int which);

}  // namespace fm::soundgen
