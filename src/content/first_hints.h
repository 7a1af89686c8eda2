// First-time hints in a battle: a bubble pointing at the crosshair the first time a battle runs, and at
// each ability button the first time it can be used, saying what it does. One at a time, while the battle
// runs; each goes when the player uses what it points at, or after a few seconds, and is never shown
// again (Comfort::MarkSeen). It takes no presses.
#pragma once

#include "platform/object.h"

namespace fm {

// Over the rest of `hud`, under its panels: call it before the battle's screens are built.
void BuildFirstHints(SceneObject& hud);

}  // namespace fm
