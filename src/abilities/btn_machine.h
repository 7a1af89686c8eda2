// The machine-gun button of the battle HUD. A press switches the hero to the machine gun for as long as
// the pointer stays down, anywhere on the screen: he then fires ten times a second at his target, a round
// a shot. Letting go switches him back to the pistol; the last round does too, and greys the button for
// the rest of the mission. A mission carries 10 rounds per equipment level above 0, plus 10; none at all
// until the machine-gun upgrade is bought.
#pragma once

#include "abilities/ability_slot.h"
#include "platform/object.h"
#include "platform/ui.h"

class GameManager;
class SoundManager;
class Player;

class Btn_Machine : public fm::Script {
  public:
    GameManager* GM = nullptr;
    SoundManager* SM = nullptr;
    fm::Ref<fm::UIText> numTxt;  // the rounds left: GameManager's num_ammo
    bool isAvaliable = false;
    fm::Ref<Player> player;  // content
    fm::Ref<fm::Image> icon;

    static constexpr int kSlot = SlotIndex(Slot::MachineGun);  // upgradeArr slot and icon slot
    static constexpr int kAmmoSlot = 3;                        // ammoArr slot of the rounds carried
    static constexpr int kRoundsPerLevel = 10;

    void OnFirstFrame() override;
    void OnFrame() override;
    // A press on the button.
    void OnPress() override { Init_Machine(); }

    // Switches the machine gun on, unless it is on already or used up.
    void Init_Machine();

  private:
    void Stop();
    AbilitySlot ability_{Slot::MachineGun, isAvaliable, icon, numTxt};
};
