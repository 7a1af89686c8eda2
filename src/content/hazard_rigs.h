// What enemies throw, the hazards of the battlefield and the crosshair, assembled from the pictures under
// assets/art/ (Projectiles/, Props/, Fx/Explosion_N, Battle/Aim).
//
// Projectile templates go by name, so that a thrower's mission entry can pick one: a thrower's kind
// declares `ProjectileField("barrelPref", Flight::Arc, "Barrel", ...)` among its fields, the validation
// then accepts only the names of that flight, and its factory sets `e.barrelPref =
// ProjectileNamed(p.Text("barrelPref"))`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/mission.h"
#include "platform/engine.h"
#include "platform/math.h"

class Aim;
class Box;
class Electro;
class BoxElectro;
class LevelManager;

namespace fm {

// How a projectile flies, which is the script its template carries.
enum class Flight {
    Arc,     // EnGrenade or EnMine: an arc that explodes where it lands
    Knife,   // EnKnife: straight, hits within a unit of the hero
    Rocket,  // EnRocket: straight, hits within a unit of the hero and explodes
};

struct ProjectileTemplate {
    std::string name;  // "Grenade"
    Flight flight = Flight::Arc;
    std::string help;  // one line for docs
    Template make;
};

// Every template a mission may name, in the order the docs list them.
const std::vector<ProjectileTemplate>& ProjectileTemplates();
// The template of that name, or an empty Template when there is none.
Template ProjectileNamed(std::string_view name);
// The names of the templates of one flight.
std::vector<std::string> ProjectileNames(Flight flight);
// A mission field that names a template of `flight` (text with those names as its choices).
FieldSpec ProjectileField(std::string name, Flight flight, std::string defaultName, std::string help);

// The burst of fire and smoke where a grenade, mine, barrel or rocket goes off; it goes by itself.
Template ExplosionTemplate();

// The crosshair and the aim field that starts its drag, on the battlefield being built; the crosshair
// rests at `at` until the player moves it. Returns the crosshair.
Aim& BuildAiming(Vec3 at);

// Props; `at`.y is where each stands (its bottom).
// A box with its HP bar.
Box& BuildBox(Vec3 at, int maxLife);
// An electric barrier: two posts 2.2 apart with the current between them, centred on `at`.x.
Electro& BuildElectro(Vec3 at);
// A switch box on its post.
BoxElectro& BuildSwitchBox(Vec3 at);

// The props' placeable kinds: "Box", "Electro", "BoxElectro" (content/hazard_kinds.cpp).
void RegisterHazardKinds();

// Props are drawn behind the enemies (z -4) and the hero (z -5).
constexpr float kPropZ = -3.0f;

}  // namespace fm
