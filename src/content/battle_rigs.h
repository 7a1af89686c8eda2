// The battle's figures and pooled things, assembled from the parts under assets/art/: the hero, the plain
// enemy soldier, and the pool's templates (damage and critical numbers, coins, bones, skulls).
#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

class Player;
class E_Base;

namespace fm {

// The hero at `at`, with every part the Player script drives (its fields are set here).
Player& BuildHero(Vec3 at);
// Dresses `root`, which carries an E_Base (or a kind of it), as an enemy soldier facing left, with its
// trigger area, HP bar, aiming body and attack animation wired.
E_Base& BuildEnemySoldier(SceneObject& root);
// How far below a figure's centre (its object's position) its soles are.
float FigureSoles();
// A soldier of script class `E` whose centre is at `at`.
template <class E>
E& BuildEnemy(const std::string& name, Vec3 at) {
    SceneObject& o = Engine::Current().CreateObject(name);
    o.SetPosition(at);
    E& e = o.AddComponent<E>();
    BuildEnemySoldier(o);
    return e;
}

Template DamageNumberTemplate();
Template CritNumberTemplate();
Template BoneTemplate();
Template CoinTemplate();
Template SkullTemplate();

}  // namespace fm
