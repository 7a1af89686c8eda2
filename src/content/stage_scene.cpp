// "Stage_0" to "Stage_19": the battle of mission n, built on the one battlefield.
#include "battle/level_manager.h"
#include "content/battlefield.h"
#include "content/scenes.h"

namespace fm {

void BuildStageScene(int n) {
    LevelManager& lm =
        BuildBattlefield({.theme = "fields", .groundY = -2.5f, .stopLineX = 40, .tutorial = n == 0});
    PlaceHero(lm, {0, 0, 0});
    for (float x : {16.0f, 24.0f, 32.0f}) PlacePlainEnemy({x, -1.86f, -4}, 1, 1, 5);
}

}  // namespace fm
