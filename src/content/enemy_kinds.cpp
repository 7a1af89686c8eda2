// The enemy kinds a mission may place: each kind's fields and the factory that builds it on the
// battlefield, from the figures and scenery of content/enemy_rigs.h. docs/missions.md lists them.
#include "content/enemy_kinds.h"

#include <functional>
#include <string>
#include <vector>

#include "content/battlefield.h"
#include "content/enemy_rigs.h"
#include "content/hazard_rigs.h"
#include "content/mission.h"
#include "content/rig_parts.h"
#include "enemies/e_base.h"
#include "enemies/e_hp.h"
#include "enemies/flyers.h"
#include "enemies/hidden_enemies.h"
#include "enemies/machine_gunners.h"
#include "enemies/plain_shooters.h"
#include "enemies/projectiles.h"
#include "enemies/snow_man.h"
#include "enemies/throwers.h"
#include "platform/engine.h"

namespace fm {

namespace {

// ---- what every enemy takes

FieldSpec HpLevel() {
    return NumberField("hp_level", {0, 100, true}, 1.0f, "multiplier of hit points, money and experience");
}
FieldSpec DamLevel() {
    return NumberField("dam_level", {0, 100}, 1.0f, "multiplier of damage");
}
FieldSpec Delay() {
    return NumberField("delay", {0, 60, true}, 5.0f, "base seconds between two attacks");
}
// A flyer's y is the middle of its figure-eight, not where it stands.
FieldSpec HoverY() {
    // NewEnemy is called with onGround false for flyers, so this y is used as it stands, without
    // the soles' offset a ground figure gets.
    return NumberField("y", {-20, 20}, 1.5f, "world y of the middle of its figure-eight");
}

// The base list for kinds that stand on the ground. Throwers get a copy with one projectile field
// added; the snowman has a shorter list of its own.
std::vector<FieldSpec> GroundEnemyFields() {
    return {XField(), GroundYField(), HpLevel(), DamLevel(), Delay()};
}

// The enemy's object under the context's parent, named after its kind, with its script and the
// multipliers the mission sets. A figure on the ground has its centre above where its soles are.
template <class E>
E& NewEnemy(const Placement& p, PlaceContext& c, bool onGround = true) {
    const Vec2 at = p.Position();
    SceneObject& o = Engine::Current().CreateObject(p.kind, c.parent);
    // The place must be set before a rig is built: Breathes takes its phase from the root's x (x =
    // 10 gives 23 mod 6.2832, about 4.15), and Wreck copies the root's position. Placed later,
    // every figure would breathe in step.
    o.SetPosition({at.x, at.y + (onGround ? FigureSoles() : 0.0f), kEnemyZ});
    E& e = o.AddComponent<E>();
    // Read without asking, so each enemy's field list must hold hp_level. The two below may be
    // left out, as the snowman does, and then the component keeps its own values.
    e.hp_level = p.Number("hp_level");
    if (p.Has("dam_level")) e.dam_level = p.Number("dam_level");
    if (p.Has("delay")) e.delay = p.Number("delay");
    return e;
}

// A soldier of `look` and its shot played as `state`.
Figure Soldier(E_Base& e, const Look& look, const char* state = "EnemyGun") {
    // Dressing comes first: it adds the animator behind f.attack and the weapon whose resting
    // position PlainShot reads.
    Figure f = DressSoldier(e.object(), e, look);
    f.attack->states[state] = PlainShot(f);
    return f;
}

// ---- plain shooters

// The plain rifleman, as the battle tests place him too (PlacePlainEnemy).
SceneObject& PlaceE_Base(const Placement& p, PlaceContext& c) {
    const Vec2 at = p.Position();
    return PlacePlainEnemy({.at = {at.x, at.y + FigureSoles(), kEnemyZ},
                            .hp_level = p.Number("hp_level"),
                            .dam_level = p.Number("dam_level"),
                            .delay = p.Number("delay"),
                            .parent = c.parent})
        .object();
}

SceneObject& PlaceEn_1(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_1>(p, c);
    Figure f = DressSoldier(e.object(), e, OfficerLook());
    f.attack->states["EnemyGun"] = GunShot(
        f, {.length = 0.18f, .kick = 0.05f, .turn = -9, .peak = 0.03f, .home = 0.12f, .flashOut = 0.06f});
    return e.object();
}

SceneObject& PlaceEnemy3_rifle(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<Enemy3_rifle>(p, c);
    Figure f = DressSoldier(e.object(), e, SniperLook());
    f.attack->states["Rifle"] = GunShot(
        f, {.length = 0.45f, .kick = 0.10f, .turn = -7, .peak = 0.04f, .home = 0.32f, .flashOut = 0.08f});
    return e.object();
}

SceneObject& PlaceEnemy5_molotov(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<Enemy5_molotov>(p, c);
    Figure f = DressSoldier(e.object(), e, MolotovLook());
    f.attack->states["Molotov"] = Throw(f, MolotovLook(), "");
    Lobs(e, *f.weapon, "Projectiles/Bottle");
    return e.object();
}

// ---- machine gunners

template <class E>
E& Gunner(const Placement& p, PlaceContext& c, Figure& f) {
    // Hands back both the typed script and, through `f`, the figure, so that a kind with scenery
    // can go on to wire its legs and box.
    auto& e = NewEnemy<E>(p, c);
    f = DressSoldier(e.object(), e, GunnerLook());
    f.attack->states["EMachineGun"] = MachineGunShot(f);
    return e;
}

// For gunners that need nothing beyond the shared figure and clip; only the script class E differs
// between them.
template <class E>
SceneObject& PlaceGunner(const Placement& p, PlaceContext& c) {
    Figure f;
    return Gunner<E>(p, c, f).object();
}

SceneObject& PlaceEn_28(const Placement& p, PlaceContext& c) {
    Figure f;
    auto& e = Gunner<En_28>(p, c, f);
    // This is the open leaf. Showing it runs the swing and hides the shut door; while it is
    // hidden, ShutWhileClosed keeps the shut one in its place.
    e.door = HouseWithDoor(e.object());
    e.leg = f.legs;
    e.box = f.area;
    return e.object();
}

SceneObject& PlaceEn_31(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_31>(p, c);
    // The gunner sits under the `vehicle` part, so his clip moves "vehicle/bodyAim/weapon". Only
    // that part drives, not the root: for a place at x = 20 with the camera starting at 0, it
    // waits at 26 and sets off once the camera passes 12.
    Figure f = GunJeep(e.object(), e);
    f.attack->states["EMachineGun"] = MachineGunShot(f);
    // Made beside the enemy under the context's parent, not under the car. It lies where the jeep
    // comes to rest: the root's x, and 0.01 below the root's y (-0.92 + 0.91).
    e.car = Wreck(e.object(), c.parent, true);
    return e.object();
}

// ---- throwers

SceneObject& PlaceEn_14(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_14>(p, c);
    Figure f = DressSoldier(e.object(), e, KnifeLook());
    // The clip calls DropKnife at 0.3 s, halfway through its 0.6 s, just as the hand is drawn
    // empty. The look is passed again because it picks the arm's pictures, here the dark sleeve.
    f.attack->states["BigKnife"] = Throw(f, KnifeLook(), "DropKnife");
    // The knife goes to a second script on the same object, in its grenadePref, not to En_14
    // itself.
    e.object().AddComponent<KnifeEn14>().grenadePref = ProjectileNamed(p.Text("knifePref"));
    e.door = HouseWithDoor(e.object());
    e.legs = f.legs;
    return e.object();
}

SceneObject& PlaceEn_21(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_21>(p, c);
    Figure f = DressSoldier(e.object(), e, BarrelLook());
    f.attack->states["BarrelMan"] = Throw(f, BarrelLook(), "AnimationEvent");
    // The mission's text names the projectile; the default, "Barrel", is set where the kind is
    // registered.
    e.barrelPref = ProjectileNamed(p.Text("barrelPref"));
    return e.object();
}

SceneObject& PlaceEn_29(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_29>(p, c);
    Figure f = DressSoldier(e.object(), e, MineLook());
    f.attack->states["MineMan"] = Throw(f, MineLook(), "AnimationEvent");
    e.minePref = ProjectileNamed(p.Text("minePref"));
    return e.object();
}

SceneObject& PlaceEn_30(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_30>(p, c);
    Figure f = DressSoldier(e.object(), e, GrenadierLook());
    f.attack->states["WinGrenade"] = Throw(f, GrenadierLook(), "AnimationEvent");
    e.minePref = ProjectileNamed(p.Text("minePref"));
    // The wall lies at z 0.005, between the body at 0.01 and the throwing arm at -0.005, so he
    // stands behind it while his arm shows in front.
    e.win = HouseWithWindow(e.object());
    return e.object();
}

SceneObject& PlaceEn_32(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_32>(p, c);
    Figure f = DressSoldier(e.object(), e, RocketLook());
    // The rocket leaves as the tube kicks back.
    auto fire = GunShot(
        f, {.length = 0.4f, .kick = 0.12f, .turn = -4, .peak = 0.03f, .home = 0.3f, .flashOut = 0.08f});
    fire->events.push_back({0.02f, "AnimationEvent"});
    f.attack->states["RocketMan"] = fire;
    e.rocketPref = ProjectileNamed(p.Text("rocketPref"));
    return e.object();
}

// ---- hidden enemies

SceneObject& PlaceEnemy4_window(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<Enemy4_window>(p, c);
    Figure f = Soldier(e, SoldierLook());
    e.win = HouseWithWindow(e.object());
    e.box = f.area;
    return e.object();
}

SceneObject& PlaceEn9(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En9>(p, c);
    Figure f = Soldier(e, SnowHiderLook());
    SnowBank(e.object());
    // An empty part with no picture: the mound that is seen is the separate `bank` piece made by
    // SnowBank.
    e.snow = Part("snow", e.object(), {});
    e.box = f.area;
    return e.object();
}

SceneObject& PlaceEn_15(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_15>(p, c);
    Soldier(e, ParaLook());
    // The canopy stays until the script's isActive turns true. It is not among the pictures that
    // flinch, so a hit does not redden it.
    Parachute(e.object(), e);
    return e.object();
}

SceneObject& PlaceEn_16(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_16>(p, c);
    Figure f = Soldier(e, SoldierLook());
    // Van and door sit under `vehicle` and drive in together, while the soldier hangs from the
    // root and does not ride with them. He is drawn in front: his body is at z 0.01, the door at
    // 0.09.
    e.door = Van(e.object());
    e.leg = f.legs;
    e.car = Wreck(e.object(), c.parent, false);
    e.box = f.area;
    return e.object();
}

// ---- flyers

SceneObject& PlaceEn_22(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<En_22>(p, c, false);
    Figure f = RotorCraft(e.object(), e);
    f.attack->states["EnemyGun"] = PlainShot(f);
    // For a flyer this is the craft's skid, not a pair of legs.
    e.leg = f.legs;
    return e.object();
}

SceneObject& PlaceBoss(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<Boss>(p, c, false);
    Figure f = Gunship(e.object(), e);
    f.attack->states["Boss"] = GunShot(
        f, {.length = 0.12f, .kick = 0.05f, .turn = 0, .peak = 0.02f, .home = 0.08f, .flashOut = 0.05f});
    e.leg = f.legs;
    const std::vector<Vec2>& points = p.Points("points");
    for (size_t i = 0; i < points.size(); ++i) {
        SceneObject& point = Engine::Current().CreateObject("posArr" + std::to_string(i), c.parent);
        point.SetPosition({points[i].x, points[i].y, kEnemyZ});
        e.posArr.emplace_back(point);
    }
    return e.object();
}

// ---- the snowman

SceneObject& PlaceSnowMan(const Placement& p, PlaceContext& c) {
    auto& e = NewEnemy<SnowMan>(p, c);
    // This figure gets no weapon, animator or aiming body, so there is no attack clip to add.
    SnowManFigure(e.object(), e);
    // Templates build the debris when asked rather than now. Each piece carries GoneWhenHidden,
    // which destroys it once it is hidden.
    e.headPref = SnowHeadTemplate();
    e.snowballPref = SnowballTemplate();
    return e.object();
}

// `most`: how many one mission may place, about ten times what the campaign places at most.
void Enemy(const char* kind, std::string help, std::vector<FieldSpec> fields,
           std::function<SceneObject&(const Placement&, PlaceContext&)> place, size_t most = 200) {
    RegisterPlaceable({.kind = kind,
                       .role = PlaceableRole::Enemy,
                       .fields = std::move(fields),
                       .most = most,
                       .help = std::move(help),
                       .place = std::move(place)});
}

}  // namespace

void RegisterEnemyKinds() {
    const std::vector<FieldSpec> ground = GroundEnemyFields();
    Enemy("E_Base", "the plain rifleman: single shots at the hero", ground, PlaceE_Base);
    Enemy("En_1", "a soldier with a heavy pistol: single shots", ground, PlaceEn_1);
    Enemy("Enemy3_rifle", "a marksman with a long rifle: single shots", ground, PlaceEnemy3_rifle);
    Enemy("Enemy5_molotov", "a soldier who hurls burning bottles: each throw hits at once", ground,
          PlaceEnemy5_molotov);
    Enemy("En_Machingun", "a machine gunner: bursts of three shots", ground, PlaceGunner<En_Machingun>);
    Enemy("En_20", "a machine gunner with a heavier gun", ground, PlaceGunner<En_20>);
    Enemy("En_33", "a machine gunner with a light gun", ground, PlaceGunner<En_33>);
    Enemy("En_28", "a machine gunner behind a door that slides open when the hero is near", ground,
          PlaceEn_28);
    Enemy("En_31", "a machine gun on a car that drives in; killed, it leaves the wreck", ground, PlaceEn_31);
    auto thrower = [&](FieldSpec projectile) {
        std::vector<FieldSpec> fields = ground;
        fields.push_back(std::move(projectile));
        return fields;
    };
    Enemy("En_14",
          "a knife man in a house: the door opens when the hero is near, he steps out a second later",
          thrower(ProjectileField("knifePref", Flight::Knife, "Knife", "what he throws")), PlaceEn_14);
    Enemy("En_21", "throws explosive barrels over his head",
          thrower(ProjectileField("barrelPref", Flight::Arc, "Barrel", "what he throws")), PlaceEn_21);
    Enemy("En_29", "lobs mines at the hero; he does not turn",
          thrower(ProjectileField("minePref", Flight::Arc, "Mine", "what he lobs")), PlaceEn_29);
    Enemy("En_30",
          "throws grenades from a window whose shutters open when the hero is near; he does not turn",
          thrower(ProjectileField("minePref", Flight::Arc, "Grenade", "what he throws")), PlaceEn_30);
    Enemy("En_32", "fires rockets from the shoulder",
          thrower(ProjectileField("rocketPref", Flight::Rocket, "Rocket", "what he fires")), PlaceEn_32);
    Enemy("Enemy4_window", "a rifleman behind shutters that open when the hero is near", ground,
          PlaceEnemy4_window);
    Enemy("En9", "a rifleman dug into the snow who rises when the hero is near", ground, PlaceEn9);
    Enemy("En_15", "a soldier who drops from above when the hero is near", ground, PlaceEn_15);
    Enemy("En_16", "a rifleman in a car that drives in; he steps out when the hero is near", ground,
          PlaceEn_16);
    Enemy("En_22", "a helicopter with a door gunner, on a figure-eight; killed, it rises away",
          {XField(), HoverY(), HpLevel(), DamLevel(), Delay()}, PlaceEn_22);
    FieldSpec points{.name = "points",
                     .type = FieldType::Points,
                     .range = {-10000, 10000},
                     .minCount = 5,
                     .maxCount = 5,
                     .help =
                         "its five points: the first where it starts, then where it flies at 80, 60, "
                         "40 and 20 % of its hit points"};
    Enemy("Boss", "the gunship: bursts, and flies to its next point at every fifth of its hit points",
          {XField(), HoverY(), HpLevel(), DamLevel(), Delay(), points}, PlaceBoss, 10);
    Enemy("SnowMan", "a harmless snowman: every shot of the hero's guns takes 3 of its hit points",
          {XField(), GroundYField(), HpLevel()}, PlaceSnowMan, 50);
}

}  // namespace fm
