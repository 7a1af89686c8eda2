// The one battlefield builder behind every "Stage_N": the camera with the level controller, the backdrop
// layers of the mission's theme, the ground, the end line, the HUD and the pool. The hero and the
// enemies are placed onto it afterwards, each by its own factory.
#pragma once

#include <string>

#include "content/mission.h"
#include "platform/math.h"
#include "platform/object.h"

class LevelManager;
class Player;
class E_Base;

namespace fm {

struct BattlefieldFrame {
    Theme theme = Theme::Fields;  // the backdrop
    float groundY = -2.5f;        // world y of the ground line the figures stand on
    float stopLineX = 40;         // world x of the end line
    bool tutorial = false;        // mission 0 has the tutorial panel
};

// Builds everything but the figures and returns the level controller.
LevelManager& BuildBattlefield(const BattlefieldFrame& frame);
// The whole battle of mission `n` from its valid mission value: the battlefield, then every placement.
void BuildBattle(const Mission& mission, int n);
// The hero at `at`; the camera follows him.
Player& PlaceHero(LevelManager& lm, Vec3 at);
// A plain enemy soldier, kind "E_Base": `PlacePlainEnemy({.at = {9, -1.86f, kEnemyZ}, .dam_level = 0})`.
struct PlainEnemy {
    Vec3 at;  // the figure's centre
    float hp_level = 1, dam_level = 1, delay = 5;
    SceneObject* parent = nullptr;  // the scene's root when null
};
E_Base& PlacePlainEnemy(const PlainEnemy& enemy);

// Enemies are drawn behind the hero (z -5), pooled things in front of both.
constexpr float kEnemyZ = -4.0f;

// Orthographic size of the battle camera: half the visible height, in world units.
constexpr float kBattleCameraSize = 5.25f;

}  // namespace fm
