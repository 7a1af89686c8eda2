// "Stage_0" to "Stage_19": the battle of mission n, from assets/missions/stage_<n>.json. A file that is
// not a valid mission starts no battle: its problems are reported and the game goes back to the map.
#include <string>

#include "battle/level_manager.h"
#include "content/battlefield.h"
#include "content/mission.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/engine.h"

namespace fm {

void BuildStageScene(int n) {
    const MissionLoad load = LoadMission(n);
    if (load.ok()) {
        BuildBattle(*load.mission, n);
        return;
    }
    ReportProblems(load.problems);
    if (!GameManager::instance) {
        // Opened before the game state exists: the level controller's guard sends the game to "Loader".
        Engine::Current().CreateObject("LevelManager").AddComponent<LevelManager>();
        return;
    }
    // The map checked the file before it left; it has gone bad since. Back to the map as though the
    // mission had not been started (no return from a battle is counted), with the problem in the pop-up.
    GameManager& gm = *GameManager::instance;
    gm.isPlay = false;
    gm.isFromBattle = false;
    gm.ShowPopInfo(CannotStartMessage(n, load.problems));
    LoadScene("Map");
}

}  // namespace fm
