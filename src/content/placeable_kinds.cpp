// The kinds a mission may place, with the fields a mission sets on each (docs/missions.md lists them).
// Until the battle's hero and enemy scripts are in, the factories place their stand-in pictures.
#include <string>

#include "content/mission.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace fm {

namespace {

SceneObject& StandIn(const Placement& p, PlaceContext& context, const std::string& sprite) {
    SceneObject& o = Engine::Current().CreateObject(p.kind, context.parent);
    o.SetPosition(Vec3(p.Position()));
    o.AddComponent<SpriteRenderer>().SetSprite(sprite);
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
            return StandIn(p, c, "Demo/Soldier");
        },
    });
    RegisterPlaceable({
        .kind = "E_Base",
        .role = PlaceableRole::Enemy,
        .fields =
            {
                XField(),
                GroundYField(),
                NumberField("hp_level", {0, 100, true}, 1.0f,
                            "multiplier of hit points, money and experience"),
                NumberField("dam_level", {0, 100}, 1.0f, "multiplier of damage"),
                NumberField("delay", {0, 60, true}, 5.0f, "base seconds between two attacks"),
            },
        .help = "the plain rifleman: single shots at the hero",
        .place = [](const Placement& p, PlaceContext& c) -> SceneObject& {
            return StandIn(p, c, "Demo/Enemy");
        },
    });
}

}  // namespace fm
