// What the bot reads off a battle, as a player reads the screen: the active enemies with their hit
// points, the boxes, the live barriers ahead and what the ability buttons show. It never changes the
// battle.
#pragma once

#include <vector>

#include "bot/tactics.h"
#include "platform/object.h"

class AbilityGrenade;
class BtnKnife;
class Btn_Dog;
class Btn_Machine;
class E_Base;
class Box;
class BoxElectro;
class GameManager;

namespace fm {

// What the bot has sent on its way (a grenade or knife in flight, a dog running): until `until` the
// enemy counts as `damage` weaker, and a switch box as being seen to, so the next throw goes elsewhere.
struct Strike {
    Ref<E_Base> enemy;
    int damage = 0;
    Ref<BoxElectro> switchBox;
    float until = 0;  // game time
};

class BattleSight {
  public:
    // A new battlefield: the props and buttons are looked up again at the next look.
    void Reset();
    BattleView Look(const GameManager& gm, const std::vector<Strike>& strikes);
    // One of the hero's dogs is still on the field.
    bool DogRunning() const;

    // The ability buttons' names, the controls a player presses.
    static constexpr const char* kGrenadeButton = "AbilityGrenade.InitTrace";
    static constexpr const char* kKnifeButton = "BtnKnife.InitTrace";
    static constexpr const char* kDogButton = "Btn_Dog.CreateDog";
    static constexpr const char* kMachineButton = "Btn_Machine.Init_Machine";

  private:
    void Find();
    bool found_ = false;
    std::vector<Ref<Box>> boxes_;
    std::vector<Ref<BoxElectro>> switches_;
    Ref<AbilityGrenade> grenade_;
    Ref<BtnKnife> knife_;
    Ref<Btn_Dog> dog_;
    Ref<Btn_Machine> machine_;
};

}  // namespace fm
