// The guard of every screen that needs GameManager. A screen opened before "Loader" has built the state
// (the application started in it) sends the game to "Loader" at once, without a fade, and does nothing
// else:
//
//   void ScreenMap::OnCreated() { if (NoGameManager(*this)) return; ... }
#pragma once

#include "platform/object.h"

// True when GameManager is missing: "Loader" is then requested and `screen` is switched off, so none of
// its later calls run before the load.
bool NoGameManager(fm::Script& screen);
