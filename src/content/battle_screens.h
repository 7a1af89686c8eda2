// The screens of every battle, on the battle's HUD canvas: the pause button, the pause panel, the
// mission report and, in the first mission, the tutorial. The battlefield builder calls
// BuildBattleScreens once the rest of its HUD is built, so that the panels draw over it and take the
// presses first, and hands the refs to the level controller.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

class BtnPause;
class ReportScreen;
class TutorialScreen;

namespace fm {

struct BattleScreensOptions {
    bool tutorial = false;  // the first mission's tutorial panel
    // Where the pause button sits on the HUD canvas: its centre at `pauseAnchor` (0..1 of the canvas)
    // moved by `pauseOffset` canvas units.
    Vec2 pauseAnchor{1, 1};
    Vec2 pauseOffset{-84, -84};
};

struct BattleScreens {
    Ref<SceneObject> report;       // "report", for LevelManager::report
    Ref<TutorialScreen> tutorial;  // "tutorial", for LevelManager::tutorial; empty without one
    Ref<SceneObject> pauseScreen;  // "pauseScreen"
    Ref<BtnPause> pauseButton;     // "BtnPause.Pause"
};

BattleScreens BuildBattleScreens(SceneObject& hudCanvas, const BattleScreensOptions& options = {});

// The tutorial panel, hidden, under `canvas` (tutorial_panel.cpp).
TutorialScreen& BuildTutorialPanel(SceneObject& canvas);

}  // namespace fm
