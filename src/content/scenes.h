// Every scene of the game by name. Each scene's builder has its own file here, so a screen's scene can be
// replaced on its own.
#pragma once

#include "platform/json_reader.h"

namespace fm {

class Engine;

// Registers "Loader", "Map", "Ammo", "Upgrade", "Stage_0" to "Stage_19" and "End".
void RegisterScenes(Engine& engine);

void BuildLoaderScene();      // loader_scene.cpp
void BuildMapScene();         // map_scene.cpp
void BuildAmmoScene();        // ammo_scene.cpp
void BuildUpgradeScene();     // upgrade_scene.cpp
void BuildStageScene(int n);  // stage_scene.cpp: mission n, 0 to kMissionCount - 1
void BuildEndScene();         // end_scene.cpp

// Every content file the game reads to play, checked: the missions, then the texts of each language
// (--check-missions). None when all are good.
ContentProblems CheckContent();

// Canvases of scenes draw below this one: GameManager's pop-up panel and black transition image.
constexpr int kOverlaySortOrder = 1000;

}  // namespace fm
