// The comfort panel (menus/screen_comfort.h), hidden, under `canvas`: on the map beside the settings,
// in a battle beside the pause panel. The button that opens it is the caller's.
#pragma once

#include "platform/object.h"

class ScreenComfort;

namespace fm {

ScreenComfort& BuildComfortPanel(SceneObject& canvas);

}  // namespace fm
