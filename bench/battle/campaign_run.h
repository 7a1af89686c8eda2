// A mission started as the map's attack button starts it, the equipment a player has by then, and a
// bench-only hero who cannot fall (shared by the battle benchmarks).
#pragma once

#include <algorithm>
#include <string>

#include "battle/player.h"
#include "core/game_manager.h"
#include "platform/engine.h"

namespace fm::bench {

// From the start of the game to the map, as a new game opens it.
inline void OpenMap(Engine& engine) {
    engine.StartIn("Loader");
    for (int i = 0; i < 600 && engine.sceneName() != "Map"; ++i) engine.RunFrame();
    for (int i = 0; i < 120; ++i) engine.RunFrame();
}

// A level of gun damage a mission, of health every two, of rate of fire and armour every five; the
// first missions with what a new game has.
inline void EquipAsByThen(GameManager& gm, int n) {
    if (n <= 3) return;
    gm.ammoArr[0] = std::min(n, 19);
    gm.ammoArr[1] = std::min(n / 2 + 1, 15);
    gm.upgradeArr[0] = std::min(n / 5, 3);
    gm.upgradeArr[5] = gm.upgradeArr[6] = std::min(n / 5 - 1, 3);
}

// Mission `n` as the map starts it, and its first two frames. `scene` is the battle to open ("Stage_<n>"
// by default). The scene in view (a battle just ended, say) goes first: its hero past the end line would
// otherwise end the new battle in the frame the load waits for.
inline void StartMission(Engine& engine, int n, const std::string& scene = {}) {
    engine.LoadScene(scene.empty() ? "Stage_" + std::to_string(n) : scene);
    engine.RunFrame();
    GameManager& gm = *GameManager::instance;
    gm.curLevel = n;
    gm.isPlay = true;
    gm.freeExp = gm.max_enemies = gm.cur_enemies = 0;
    gm.camPosX = 0;
    gm.enemiesArr.clear();  // as the report leaves a battle
    engine.RunFrame();
    engine.RunFrame();
}

// The hero's hit points topped up before a frame: he is hit as in any battle but never falls, so every
// battle runs to the end line however hard it is for the hero alone.
inline void HoldHeroUp() {
    if (Player* p = GameManager::instance->player.get()) p->max_hp = p->cur_hp = 1 << 30;
}

}  // namespace fm::bench
