// Where an enemy is in the world, as the camera fit and the state dump need it.
#pragma once

// A box in the world, units.
struct WorldBox {
    float left = 0, bottom = 0, right = 0, top = 0;
};

class E_Base;

// Where `enemy` is: its area and its bar; with `sweep`, for the flyers the whole figure-eight it hovers
// in while it fights.
WorldBox FightingBox(const E_Base& enemy, bool sweep = true);
