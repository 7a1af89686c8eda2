// The enemies' figures and scenery, assembled from the parts under assets/art/Enemies (the rig tables
// in assets/art/README.md): the soldier most kinds are built on, with the weapon or throwing arm of
// its kind, and the pieces kinds hide behind or ride in (houses with a door or a window, cars and
// their wrecks, a snow drift, helicopters, the snowman) with the clips that move them.
//
// A figure's object is the centre of its 1.3 x 1.9 area; its soles are 0.92 below. z offsets are from
// the enemy's own z: greater is further back.
#pragma once

#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/trigger.h"

class E_Base;
class E_Hp;

namespace fm {

// What a soldier holds: a picture that carries his near arm, where it sits on `bodyAim` and where its
// muzzle is.
struct Weapon {
    std::string sprite = "Enemies/Soldier/Rifle";
    Vec3 at{-0.42f, -0.05f, 0};
    Vec2 muzzle{-0.96f, 0};  // from bodyAim: the starburst and the shot line start here
    bool gun = true;         // false: a throwing arm, which turns about the shoulder (`arm`)
};

Weapon PlainRifle();
Weapon HeavyPistol();
Weapon LongRifle();
Weapon MachineGun();
Weapon RocketLauncher();
// The near arm, empty-handed, with an `arm` pivot at the shoulder; ArmHolds puts a thing in its hand.
Weapon ThrowingArm();

// The parts of a figure that a kind's builder wires to its fields.
struct Figure {
    SceneObject* root = nullptr;
    SceneObject* legs = nullptr;
    SceneObject* bodyAim = nullptr;
    SceneObject* weapon = nullptr;  // the weapon picture, or the throwing arm's pivot
    std::string aimPath;            // bodyAim's path from the enemy's object, for clips
    Animator* attack = nullptr;     // on the enemy's own object, so its events reach the kind's script
    E_Hp* hp = nullptr;
    BoxArea* area = nullptr;
};

// Dresses `root`, which carries `e` (an E_Base or a kind of it), as a soldier facing left: tagged
// "Enemy", with its area, legs, aiming body holding `weapon`, HP bar and an attack animator without
// states. Sets `e`'s bodyAim, hp, animationGun and lineGun.
Figure DressSoldier(SceneObject& root, E_Base& e, const Weapon& weapon = {});
// The aiming body holding `weapon` under `parent` (the enemy's object or a group of it) at `at`,
// with the attack animator on the enemy's object; `body`: with the soldier's upper body. Sets `f`'s
// bodyAim, weapon, attack and aimPath and `e`'s bodyAim, animationGun and lineGun.
void UpperBody(Figure& f, E_Base& e, SceneObject& parent, Vec3 at, const Weapon& weapon, bool body = true);
// Puts `sprite` in the throwing arm's hand (as "held", which the throw clips fade out on release).
void ArmHolds(Figure& f, const std::string& sprite);
// An HP bar (back and fill) on `root` at `at`; its object is "hp", the fill "hp/fill".
E_Hp& HpBar(SceneObject& root, Vec3 at);

// A plain soldier of script class `E` whose centre is at `at`, with the plain shot "EnemyGun".
template <class E>
E& BuildEnemy(const std::string& name, Vec3 at, SceneObject* parent = nullptr);

// ---- attack clips, played by the animator on the enemy's own object
// The plain soldier's shot: the rifle kicks back and turns up, the muzzle flashes.
std::shared_ptr<AnimClip> PlainShot(const Figure& f);
// One shot of a burst: a short kick.
std::shared_ptr<AnimClip> MachineGunShot(const Figure& f);
// A shot: the weapon kicks back by `kick` along x and turns `turn` degrees at `peak`, home at `home`;
// the muzzle flashes for `flashOut`.
std::shared_ptr<AnimClip> GunShot(const Figure& f, float length, float kick, float turn, float peak,
                                  float home, float flashOut);
// An overarm throw of the throwing arm: at `release` seconds it calls `operation` on the enemy's
// scripts and the thing in the hand is gone until the clip's end.
std::shared_ptr<AnimClip> Throw(const Figure& f, float length, float release, const std::string& operation);

// ---- scenery that kinds hide behind or ride in, built on `root` (the enemy's object)
// A house wall behind the soldier with its door shut; returns the `door` to show when he comes out:
// the dark doorway and the door panel, which slides aside as it is shown.
SceneObject& HouseWithDoor(SceneObject& root);
// A house wall with its shutters closed, its lower part in front of the soldier's legs; returns the
// `win` to show: the dark window and the shutters, which swing open as it is shown.
SceneObject& HouseWithWindow(SceneObject& root);
// A car facing left whose driver's door is at the soldier; it drives in from the right when the
// camera comes near. Returns the group that drives (`vehicle`); `door` is set to the car's door.
SceneObject& Car(SceneObject& root, SceneObject*& door);
// The burnt-out car, hidden, as an object of its own at the car's place under `parent` (the scene's
// root when null), so that it stays when the enemy goes.
SceneObject& CarWreck(SceneObject& root, SceneObject* parent);
// The gunner of a gun carrier, standing in `vehicle` (the car's group) behind its mounted machine
// gun; the area covers the car and him.
Figure MountedGunner(SceneObject& root, SceneObject& vehicle, E_Base& e);
// A snow drift in front of the soldier's legs.
void SnowDrift(SceneObject& root);

// ---- figures of their own
// A light helicopter facing left about `root`, its rotor turning, its pilot in the cockpit (`legs`)
// and a door gunner with a rifle on `bodyAim`.
Figure Helicopter(SceneObject& root, E_Base& e);
// The gunship: bigger, its pilot in the cockpit (`legs`) and a gun turret under its nose on `bodyAim`.
Figure Gunship(SceneObject& root, E_Base& e);
// The snowman: body, head and HP bar; it has no aiming body and no attack.
Figure SnowManFigure(SceneObject& root, E_Base& e);
// What a snowman bursts into: pieces that bounce to rest and go.
Template SnowballTemplate();
Template SnowHeadTemplate();

template <class E>
E& BuildEnemy(const std::string& name, Vec3 at, SceneObject* parent) {
    SceneObject& o = Engine::Current().CreateObject(name, parent);
    o.SetPosition(at);
    E& e = o.AddComponent<E>();
    Figure f = DressSoldier(o, e);
    f.attack->states["EnemyGun"] = PlainShot(f);
    return e;
}

}  // namespace fm
