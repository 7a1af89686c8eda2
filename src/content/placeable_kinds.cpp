// The kinds a mission may place, with the fields a mission sets on each (docs/missions.md lists them).
// Each factory builds its thing on the battlefield under construction (content/battlefield.h).
#include <string>

#include "battle/level_manager.h"
#include "battle/player.h"
#include "content/battle_rigs.h"
#include "content/battlefield.h"
#include "content/enemy_kinds.h"
#include "content/hazard_rigs.h"
#include "content/mission.h"
#include "platform/engine.h"

namespace fm {

namespace {
// Puts a placed thing under the context's parent, where it stays.
SceneObject& Under(SceneObject& o, PlaceContext& c) {
    if (c.parent) o.SetParent(c.parent, true);
    return o;
}
}  // namespace

void RegisterPlaceableKinds() {
    RegisterPlaceable({
        .kind = "Player",
        .role = PlaceableRole::Hero,
        .fields = {NumberField("x", {-1000, 1000}, -7.0f,
                               "world x where he starts; the camera starts 7 to his right")},
        .help = "the hero; he walks right on his own line, so only his start is set",
        .place = [](const Placement& p, PlaceContext& c) -> SceneObject& {
            SceneObject* camera = Engine::Current().FindByName("LevelManager");
            LevelManager* lm = camera ? camera->GetComponent<LevelManager>() : nullptr;
            SceneObject& o = lm ? PlaceHero(*lm, {p.Number("x"), 0, 0}).object()
                                : BuildHero({p.Number("x"), Player::kLineY, Player::kLineZ}).object();
            return Under(o, c);
        },
    });
    RegisterEnemyKinds();
    RegisterHazardKinds();
}

}  // namespace fm
