// What the bot reads off a battle, as a player reads the screen: the active enemies with their hit
// points, the boxes, the live barriers ahead and what the ability buttons show. It never changes the
// battle.
#pragma once

#include <vector>

#include "bot/tactics.h"
#include "platform/object.h"

class E_Base;
class Box;
class BoxElectro;
class GameManager;

namespace fm {

// Damage the bot has sent on its way to an enemy (a grenade or knife in flight, a dog running): the
// enemy counts as that much weaker until `until`, so the next throw goes elsewhere.
struct Strike {
    Ref<E_Base> enemy;
    int damage = 0;
    float until = 0;  // game time
};

class BattleSight {
  public:
    // A new battlefield: the props are looked up again at the next look.
    void Reset();
    BattleView Look(const GameManager& gm, const std::vector<Strike>& strikes);

  private:
    void FindProps();
    bool propsFound_ = false;
    std::vector<Ref<Box>> boxes_;
    std::vector<Ref<BoxElectro>> switches_;
};

}  // namespace fm
