// "Stage_0" to "Stage_19": the battle of mission n, from assets/missions/stage_<n>.json. A file that is
// not a valid mission starts no battle: its problems are reported and the game goes back to the map.
#include <string>

#include "battle/level_manager.h"
#include "content/battlefield.h"
#include "content/mission.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/report.h"

namespace fm {

void BuildStageScene(int n) {
    const MissionLoad load = LoadMission(n);
    if (load.ok()) {
        BuildBattle(*load.mission, n);
        return;
    }
    for (const ContentProblem& p : load.problems) {
        const std::string text = p.Text();
        Report(p.file, text.substr(p.file.size() + (text.size() > p.file.size() ? 2 : 0)));
    }
    if (!GameManager::instance) {
        // Opened before the game state exists: the level controller's guard sends the game to "Loader".
        Engine::Current().CreateObject("LevelManager").AddComponent<LevelManager>();
        return;
    }
    GameManager::instance->isPlay = false;
    LoadScene("Map");
}

}  // namespace fm
