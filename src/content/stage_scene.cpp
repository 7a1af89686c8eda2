// "Stage_0" to "Stage_19": the battle of mission n. A stand-in until the battle is built: the level
// controller's guard and the mission's title.
#include <string>

#include "battle/level_manager.h"
#include "content/placeholder.h"
#include "content/scenes.h"

namespace fm {

void BuildStageScene(int n) {
    BuildPlaceholder<LevelManager>("LevelManager", "Mission " + std::to_string(n + 1));
}

}  // namespace fm
