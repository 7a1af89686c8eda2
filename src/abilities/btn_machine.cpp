#include "abilities/btn_machine.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "battle/player.h"
#include "core/game_manager.h"
#include "platform/input.h"

void Btn_Machine::OnFirstFrame() {
    GM = GameManager::instance;
    SM = SoundManager::instance;
    if (!GM || !ability_.Open(*GM)) return;
    GM->num_ammo = TableAt(GM->ammoArr, kAmmoSlot) * kRoundsPerLevel + kRoundsPerLevel;
    ability_.ShowCount(GM->num_ammo);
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
        // Let go in the frame of the last round: the hero has put the machine gun away already.
        if (GM->isMachine) Stop();
        ability_.UsedUp(*GM);
    }
    // A shot the crosshair asked for in the same frame as the last one may take the count below 0.
    ability_.ShowCount(std::max(GM->num_ammo, 0));
}
