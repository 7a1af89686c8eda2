#include "content/scenes.h"

#include <string>

#include "content/mission.h"
#include "core/campaign.h"
#include "core/texts.h"
#include "menus/screen_map.h"
#include "platform/engine.h"

namespace fm {

ContentProblems CheckContent() {
    ContentProblems problems = CheckMissions();
    for (ContentProblem& p : CheckTexts()) problems.push_back(std::move(p));
    return problems;
}

void RegisterScenes(Engine& engine) {
    // The kinds come first: a stage reads its mission through them.
    RegisterPlaceableKinds();
    // The map reads the next mission before it starts it: a bad file is reported, the pop-up names its
    // first problem, and the map stays as it was.
    ScreenMap::checkMission = [](int n) -> std::optional<std::string> {
        const MissionLoad mission = LoadMission(n);
        if (mission.ok()) return std::nullopt;
        ReportProblems(mission.problems);
        return CannotStartMessage(n, mission.problems);
    };
    engine.RegisterScene("Loader", BuildLoaderScene);
    engine.RegisterScene("Map", BuildMapScene);
    engine.RegisterScene("Ammo", BuildAmmoScene);
    engine.RegisterScene("Upgrade", BuildUpgradeScene);
    for (int n = 0; n < kMissionCount; ++n)
        engine.RegisterScene("Stage_" + std::to_string(n), [n] { BuildStageScene(n); });
    engine.RegisterScene("End", BuildEndScene);
}

}  // namespace fm
