// A mission started as the map's attack button starts it, with the hero carrying the equipment a player
// has by then (shared by the battle benchmarks).
#pragma once

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "platform/engine.h"

namespace fm::bench {

// A level of gun damage a mission, of health every two, of rate of fire and armour every five; the
// first missions with what a new game has.
inline void StartMission(Engine& engine, int n) {
    GameManager& gm = *GameManager::instance;
    if (n > 3) {
        gm.ammoArr[0] = std::min(n, 19);
        gm.ammoArr[1] = std::min(n / 2 + 1, 15);
        gm.upgradeArr[0] = std::min(n / 5, 3);
        gm.upgradeArr[5] = gm.upgradeArr[6] = std::min(n / 5 - 1, 3);
    }
    gm.curLevel = n;
    gm.isPlay = true;
    gm.freeExp = gm.max_enemies = gm.cur_enemies = 0;
    gm.camPosX = 0;
    gm.enemiesArr.clear();  // as the report leaves a battle
    engine.LoadScene("Stage_" + std::to_string(n));
}

}  // namespace fm::bench
