// The two music loops: calm march for the menus, driving battle theme for the missions.
#pragma once

#include "soundgen/dsp.h"

namespace fm::soundgen {

// Both return a seamless loop (the sample after the last is the first), before loudness is set.
Buffer MenuMusic();
Buffer BattleMusic();

// The calls that open the report, one per way a mission ends: 0 won (a major arpeggio climbing to a held
// high note over a snare roll and a crash), 1 lost (a minor line falling onto a low drum), 2 left (two
// plain bugle notes stepping down). Not loops: each rings out to silence.
Buffer OutcomeCall(int which);

}  // namespace fm::soundgen
