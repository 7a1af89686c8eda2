#include "content/scenes.h"

#include <string>

#include "content/mission.h"
#include "core/campaign.h"
#include "platform/engine.h"

namespace fm {

void RegisterScenes(Engine& engine) {
    // The kinds come first: a stage reads its mission through them.
    RegisterPlaceableKinds();
    engine.RegisterScene("Loader", BuildLoaderScene);
    engine.RegisterScene("Map", BuildMapScene);
    engine.RegisterScene("Ammo", BuildAmmoScene);
    engine.RegisterScene("Upgrade", BuildUpgradeScene);
    for (int n = 0; n < kMissionCount; ++n)
        engine.RegisterScene("Stage_" + std::to_string(n), [n] { BuildStageScene(n); });
    engine.RegisterScene("End", BuildEndScene);
}

}  // namespace fm
