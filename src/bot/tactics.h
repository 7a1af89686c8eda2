// How the bot fights: what it drags the crosshair onto and when it uses each ability, decided from what
// the battle shows (a BattleView), as a player decides from the screen. Pure functions: the tests give
// them small views and look at the choice.
#pragma once

#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

class BoxElectro;
class E_Base;

namespace fm {

// An active enemy as the bot sees it.
struct Foe {
    Ref<E_Base> enemy;
    Vec2 centre;    // of its trigger area
    Vec2 min, max;  // its trigger area's box
    int life = 0;   // hit points left, less what is already on its way to it
    int maxLife = 0;
    bool flyer = false;   // hovers above the field: no dog reaches it
    bool target = false;  // the one the hero fires at
};

// A live electric barrier still ahead of the hero, and its switch box.
struct SwitchBox {
    Ref<BoxElectro> box;
    Vec2 centre;  // of the switch box's area
    float barrierX = 0;
    bool knifeOnItsWay = false;
};

// One ability button in battle.
struct AbilityState {
    bool shown = false;  // unlocked: the button is there and takes presses
    int left = 0;        // grenades, knives or dogs left; machine-gun rounds
    bool ready() const { return shown && left > 0; }
};

struct BattleView {
    float camX = 0;         // GameManager.camPosX: the crosshair's limits hang on it
    Vec2 viewMin, viewMax;  // the part of the world the window shows
    float groundY = -2.5f;  // throws aimed below it are refused
    Vec2 hero;              // where throws start
    bool heroAlive = true;
    int gunDamage = 50;  // a pistol shot
    int knifeDamage = 0, grenadeDamage = 0, dogDamage = 0;
    std::vector<Foe> foes;    // active enemies that still stand
    std::vector<Vec2> boxes;  // boxes still standing
    std::vector<SwitchBox> switches;
    AbilityState grenade, knife, dog, machine;
    bool dogRunning = false;  // one of the hero's dogs is still on the field
};

// Where the crosshair may be, from the camera's x (the Aim's limits), and how big it is.
struct Reach {
    float left = 6, right = 8, low = -2, high = 4;
    float radius = 0.3f;
};

// The point to hold the crosshair on: the hero's own target when the crosshair can reach it (every hit
// then lands on one enemy), else the reachable enemy nearest the hero, else a standing box; none when
// nothing is in reach.
std::optional<Vec2> CrosshairPoint(const BattleView& v, const Reach& reach = {});

// Where to throw a grenade whose blast has radius `blast`: the point that catches the most enemies,
// when it catches two or more, or one tough enemy (three pistol shots or more). The point is in view,
// not below the ground and more than half a unit ahead of the hero. None otherwise.
std::optional<Vec2> GrenadePoint(const BattleView& v, float blast);

// Where to throw a knife: at the switch box of a live barrier ahead as soon as it is in view; else at a
// tough enemy (two pistol shots or more) when the knives left are more than the barriers still ahead.
std::optional<Vec2> KnifePoint(const BattleView& v);

// Sends a dog when none is running and a tough enemy on the ground stands within the dogs' run.
bool SendDog(const BattleView& v);

// Holds the machine gun while the hero's target is tough (four pistol shots or more) and rounds are left.
bool HoldMachine(const BattleView& v);

}  // namespace fm
