// The enemies' figures and scenery, assembled after the rig tables of assets/art/README.md ("Enemies/",
// "Props/"): the soldier most kinds are built on, in the look of his kind with its weapon or throwing
// arm, the pieces kinds hide behind or ride in (houses with a door or a window, a van, a jeep and their
// wrecks, a snow bank, a parachute), the flyers and the snowman, with the clips that move them.
//
// A figure's object is the centre of its 1.3 x 1.9 area; its soles are 0.92 below. z offsets are from
// the enemy's own z: greater is further back.
#pragma once

#include <memory>
#include <string>

#include "content/rig_parts.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/trigger.h"

class E_Base;
class En_15;
class E_Hp;

namespace fm {

// How a soldier kind looks: the folder of its pictures under Enemies/ and what it holds.
struct Look {
    std::string name = "Soldier";
    bool thrower = false;      // a throwing arm instead of a gun
    Vec2 muzzle{-0.96f, 0};    // a gun's, from bodyAim: the starburst and the shot line start here
    bool darkUniform = false;  // a thrower's empty arm in the dark cloth
};
Look SoldierLook();    // E_Base and the riflemen of windows and vans: the carbine
Look OfficerLook();    // En_1: pistol
Look SniperLook();     // Enemy3_rifle: long rifle with a scope
Look GunnerLook();     // the machine gunners
Look RocketLook();     // En_32: the rocket tube
Look SnowHiderLook();  // En9: white snow suit, carbine
Look ParaLook();       // En_15 and the flyer's pilot: flying helmet, carbine
Look GrenadierLook();  // En_30: a grenade in the throwing hand
Look MineLook();       // En_29: a mine
Look KnifeLook();      // En_14: a knife
Look BarrelLook();     // En_21: a barrel over his head
Look MolotovLook();    // Enemy5_molotov: a burning bottle

// The parts of a figure that a kind's builder wires to its fields.
struct Figure {
    SceneObject* root = nullptr;
    SceneObject* legs = nullptr;
    SceneObject* bodyAim = nullptr;
    SceneObject* weapon = nullptr;  // the gun, or the throwing arm (which turns about the shoulder)
    std::string aimPath;            // bodyAim's path from the enemy's object, for clips
    Animator* attack = nullptr;     // on the enemy's own object, so its events reach the kind's scripts
    E_Hp* hp = nullptr;
    BoxArea* area = nullptr;
};

// Dresses `root`, which carries `e` (an E_Base or a kind of it), as a soldier of `look` facing left:
// tagged "Enemy", with its area, legs, aiming body, HP bar and an attack animator without states.
// Sets `e`'s bodyAim, hp, animationGun and lineGun.
Figure DressSoldier(SceneObject& root, E_Base& e, const Look& look = {});
// An HP bar (back and fill) under `parent` at `at`; its object is "hp", the fill "hp/fill".
E_Hp& HpBar(SceneObject& parent, Vec3 at);

// ---- attack clips, played by the animator on the enemy's own object
// A shot: the gun kicks as `kick` says and the muzzle flashes.
std::shared_ptr<AnimClip> GunShot(const Figure& f, const Kick& kick);
// The plain soldier's shot, "EnemyGun".
std::shared_ptr<AnimClip> PlainShot(const Figure& f);
// One shot of a burst.
std::shared_ptr<AnimClip> MachineGunShot(const Figure& f);
// The throw of a throwing arm, 0.6 s: wound up, a little further back, over and forward; at 0.3 s it
// calls `operation` on the enemy's scripts (none when empty) and the hand is empty until the arm is
// home.
std::shared_ptr<AnimClip> Throw(const Figure& f, const Look& look, const std::string& operation);

// ---- scenery that kinds hide behind or ride in, built on `root` (the enemy's object)
// A house front behind the soldier with its door shut; returns the open door (`door`), which the kind
// shows when he comes out; the shut leaf goes while it shows.
SceneObject& HouseWithDoor(SceneObject& root);
// A house front in front of the soldier with a window he shoots from, the shutters shut; returns the
// open shutters (`win`), which the kind shows when they open.
SceneObject& HouseWithWindow(SceneObject& root);
// A van facing left with the soldier at its side door; it drives in from the right when the camera
// comes near. Returns the van's sliding door (`door`).
SceneObject& Van(SceneObject& root);
// An open jeep with a gun post, driving in like the van, and its gunner standing in it behind the
// mounted gun; the area covers both.
Figure GunJeep(SceneObject& root, E_Base& e);
// A vehicle's burnt-out wreck (`car`), hidden, as an object of its own at the vehicle's place under
// `parent` (the scene's root when null), so that it stays when the enemy goes.
SceneObject& Wreck(SceneObject& root, SceneObject* parent, bool jeep);
// A snow bank in front of the soldier, hiding him below the chest.
void SnowBank(SceneObject& root);
// A thrower whose throw hits at once (the bottle man): his shot drawn as `sprite` lobbed from `hand` onto
// the hero, bursting where it lands.
void Lobs(E_Base& e, SceneObject& hand, const std::string& sprite);
// The canopy above a dropping soldier, gone when he is in the fight; his figure waits unseen and lands
// on the ground line.
void Parachute(SceneObject& root, En_15& e);

// ---- figures of their own
// The one-man rotor craft: its pilot with a carbine on `bodyAim`, the skid (`legs`) under it.
Figure RotorCraft(SceneObject& root, E_Base& e);
// The gunship: its chin turret on `bodyAim`, its skids (`legs`).
Figure Gunship(SceneObject& root, E_Base& e);
// The snowman: his picture and HP bar; no aiming body and no attack.
Figure SnowManFigure(SceneObject& root, E_Base& e);
// What a snowman bursts into: pieces that bounce to rest and then go.
Template SnowballTemplate();
Template SnowHeadTemplate();

// A plain soldier of script class `E` whose centre is at `at`, with the plain shot "EnemyGun".
template <class E>
E& BuildEnemy(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject& o = Engine::Current().CreateObject(name, parent);
    o.SetPosition(at);
    E& e = o.AddComponent<E>();
    Figure f = DressSoldier(o, e);
    f.attack->states["EnemyGun"] = PlainShot(f);
    return e;
}

}  // namespace fm
