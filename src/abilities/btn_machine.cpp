#include "abilities/btn_machine.h"

#include <algorithm>

#include "abilities/button_look.h"
#include "audio/sound_manager.h"
#include "battle/player.h"
#include "core/game_manager.h"
#include "platform/input.h"

void Btn_Machine::OnFirstFrame() {
    GM = GameManager::instance;
    SM = SoundManager::instance;
    if (!GM) return;
    const int level = TableAt(GM->upgradeArr, kSlot);
    if (level == -1) {
        isAvaliable = false;
        ShowLocked(icon, numTxt);
        return;
    }
    isAvaliable = true;
    GM->num_ammo = TableAt(GM->ammoArr, kAmmoSlot) * kRoundsPerLevel + kRoundsPerLevel;
    ShowAvailable(icon, numTxt, kSlot, level, GM->num_ammo);
}

void Btn_Machine::Init_Machine() {
    // Nothing starts while the battle stands still (a panel is over it).
    if (!GM || GM->isMachine || !isAvaliable || !GM->isPlay) return;
    GM->isMachine = true;
    if (player) player->Init_Machine();
}

void Btn_Machine::Stop() {
    GM->isMachine = false;
    if (player) player->Stop_Machine();
}

void Btn_Machine::OnFrame() {
    if (!GM || !GM->isMachine) return;
    if (fm::Input::letGoThisFrame()) Stop();
    if (GM->num_ammo <= 0) {
        isAvaliable = false;
        // Let go in the frame of the last round: the hero has put the machine gun away already.
        if (GM->isMachine) Stop();
        ShowUsedUp(icon, kSlot, TableAt(GM->upgradeArr, kSlot));
    }
    // A shot the crosshair asked for in the same frame as the last one may take the count below 0.
    ShowCount(numTxt, std::max(GM->num_ammo, 0));
}
