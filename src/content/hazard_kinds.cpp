// The props a mission may place: boxes and electric barriers with their switch boxes (docs/missions.md).
#include "content/hazard_rigs.h"
#include "content/mission.h"
#include "enemies/hazards.h"
#include "platform/engine.h"

namespace fm {

namespace {

// Moves a built prop under the mission's parent, if it has one, and hands the same object back so
// that a place function can return it in one expression.
SceneObject& Under(SceneObject& o, PlaceContext& c) {
    if (c.parent) o.SetParent(c.parent, true);
    return o;
}

// The range begins at 1, so a mission cannot ask for a box without hit points.
FieldSpec MaxLifeField() {
    FieldSpec f;
    f.name = "maxLife";
    f.type = FieldType::Integer;
    f.range = {1, 100000};
    f.help = "its hit points; the crosshair takes 10 to 19 a hit";
    return f;
}

// The refKind must stay the same text as the kind registered for barriers below, since the link
// step looks for an Electro component on the object this id names.
FieldSpec BarrierField() {
    FieldSpec f;
    f.name = "barrier";
    f.type = FieldType::Ref;
    f.refKind = "Electro";
    f.help = "the id of the barrier it switches off";
    return f;
}

}  // namespace

// Each kind is allowed about ten times what the campaign places of it at most (`most`).
void RegisterHazardKinds() {
    RegisterPlaceable({
        .kind = "Box",
        .role = PlaceableRole::Prop,
        .fields = {XField(), GroundYField(), MaxLifeField()},
        .most = 50,
        .help = "a box that bursts into six coins when the crosshair has emptied it (it pays no money)",
        .place = [](const Placement& p, PlaceContext& c) -> SceneObject& {
            const Vec2 at = p.Position();
            return Under(BuildBox({at.x, at.y, kPropZ}, p.Integer("maxLife")).object(), c);
        },
    });
    RegisterPlaceable({
        .kind = "Electro",
        .role = PlaceableRole::Prop,
        .fields = {XField(), GroundYField()},
        .most = 20,
        .help = "an electric barrier across the hero's way: it strikes him once, unless a thrown knife has "
                "switched off its switch box first",
        .place = [](const Placement& p, PlaceContext& c) -> SceneObject& {
            const Vec2 at = p.Position();
            return Under(BuildElectro({at.x, at.y, kPropZ}).object(), c);
        },
    });
    RegisterPlaceable({
        .kind = "BoxElectro",
        .role = PlaceableRole::Prop,
        .fields = {XField(), GroundYField(), BarrierField()},
        .most = 20,
        .help = "the switch box of a barrier, on its post; a thrown knife that touches it switches the "
                "barrier off",
        .place = [](const Placement& p, PlaceContext& c) -> SceneObject& {
            const Vec2 at = p.Position();
            return Under(BuildSwitchBox({at.x, at.y, kPropZ}).object(), c);
        },
        .link =
            [](const Placement& p, SceneObject& o, PlaceContext& c) {
                SceneObject* barrier = c.byId.at(p.Text("barrier"));
                o.GetComponent<BoxElectro>()->elecro = barrier->GetComponent<Electro>();
            },
    });
}

}  // namespace fm
