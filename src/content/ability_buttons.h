// The ability buttons of the battle HUD: one row along the bottom left, on the earth under the ground
// line, so they cover neither the figures nor the crosshair's field, nor the pause button at the top
// right. Left to right: knife, grenade, dog, machine gun. Each is the slot's upgrade icon (its badge is
// the button) with the count on a round plate at its top right; a press on it starts the ability on
// the way down, so the same finger goes on to aim.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui.h"

class Player;

namespace fm {

enum class AbilityPlace { Knife, Grenade, Dog, Machine };

struct AbilityButtonParts {
    SceneObject& button;  // takes the press: put the ability's script here, its OnPress is the binding
    Image& icon;
    UIText& numTxt;
};

// The button named `name` ("AbilityGrenade.InitTrace") at its place in the row of `hud`.
AbilityButtonParts AbilityButton(SceneObject& hud, AbilityPlace place, const std::string& name);

// The grenade and knife buttons with the marks they aim with and the templates of what they throw.
void BuildThrowButtons(SceneObject& hud);

// The dog and machine-gun buttons, and the dog the first sends.
void BuildHelpButtons(SceneObject& hud);

// The thrown grenade and knife (what the buttons copy for each throw).
Template HeroGrenadeTemplate();
Template HeroKnifeTemplate();

// Tells the ability buttons of the battle being built which hero they throw from and switch to the
// machine gun.
void LinkAbilities(Player& hero);

}  // namespace fm
