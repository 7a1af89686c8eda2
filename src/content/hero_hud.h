// The hero's health on the battle's HUD: a plate under the money counter with a bar as wide as the
// money's and his hit points on it, red under a quarter, and a red glow that pulses at the screen's edge
// when he is hit while so low (unless the player has turned flashes off).
#pragma once

#include "platform/object.h"

namespace fm {

// Under the money plate of `hud`. Called first on the HUD, so that the glow lies under everything else.
void BuildHeroHealth(SceneObject& hud);

}  // namespace fm
