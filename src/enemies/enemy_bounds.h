// Where an enemy is in the world, as the camera fit and the state dump need it.
#pragma once

#include <vector>

#include "battle/camera_fit.h"

class E_Base;

// Where `enemy` is: its area and its bar; with `sweep`, for the flyers the whole figure-eight it hovers
// in while it fights.
WorldBox FightingBox(const E_Base& enemy, bool sweep = true);
// Those of every enemy that fights now, for the camera fit.
std::vector<WorldBox> FightingBoxes();
