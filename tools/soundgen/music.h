// The two music loops: calm march for the menus, driving battle theme for the missions.
#pragma once

#include "soundgen/dsp.h"

namespace fm::soundgen {

// Both return a seamless loop (the sample after the last is the first), before loudness is set.
Buffer MenuMusic();
Buffer BattleMusic();

}  // namespace fm::soundgen
