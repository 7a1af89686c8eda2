// The instruments of the two music loops. Each plays one note or hit into a loop at a beat position.
#pragma once

#include "soundgen/dsp.h"
#include "soundgen/loop.h"

namespace fm::soundgen::band {

// Pitched voices: `beats` is the written length; the release rings on after it.
void Brass(Loop& loop, double beat, double beats, int midi, double velocity);
void Tuba(Loop& loop, double beat, double beats, int midi, double velocity);
void HornStab(Loop& loop, double beat, double beats, int midi, double velocity);
void DriveBass(Loop& loop, double beat, double beats, int midi, double velocity);
void Lead(Loop& loop, double beat, double beats, int midi, double velocity);
void Strings(Loop& loop, double beat, double beats, int midi, double velocity);
void Pluck(Loop& loop, double beat, int midi, double velocity);

// Drums. `tight` is the battle kit, otherwise the softer marching kit.
void Kick(Loop& loop, double beat, double velocity, bool tight, Rng& rng);
void Snare(Loop& loop, double beat, double velocity, bool tight, Rng& rng);
void HiHat(Loop& loop, double beat, double velocity, bool open, Rng& rng);
void Cymbal(Loop& loop, double beat, double velocity, Rng& rng);
void Tom(Loop& loop, double beat, double velocity, double hz);

}  // namespace fm::soundgen::band
