// The battle's hero and pooled things, assembled from the parts under assets/art/: the hero and the
// pool's templates (damage and critical numbers, coins, bones, skulls). The enemies are in
// content/enemy_rigs.h.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

class Player;

namespace fm {

// The hero at `at`, with every part the Player script drives (its fields are set here).
Player& BuildHero(Vec3 at);

Template DamageNumberTemplate();
Template HeroNumberTemplate();
Template CritNumberTemplate();
Template BoneTemplate();
Template CoinTemplate();
Template SkullTemplate();

}  // namespace fm
