// Loudness and the last touches every clip gets before it is written.
#pragma once

#include "soundgen/dsp.h"

namespace fm::soundgen {

// Loudness of what is actually heard: the RMS over the 10 ms blocks that are within 30 dB of the loudest
// block, so a short shot and a long explosion are compared by their bodies, not by their silences. The clip
// is weighted first as broadcast loudness meters do (a high shelf of +4 dB from about 1.7 kHz and a highpass
// at 38 Hz), so deep booms and bright clicks count as loud as they sound.
double ActiveRms(const Buffer& clip);

// Raised-cosine fades at both ends, so no clip starts or stops on a step.
void ApplyEdgeFades(Buffer& clip, double fadeInSeconds, double fadeOutSeconds);

// Scales the clip to `targetDb` of active RMS (dB of full scale). Peaks above the knee are rounded off
// towards `ceilingDb` by a soft limiter that never reaches it, so loud transients keep the loudness even
// without clipping. Memoryless, so a seamless loop stays seamless.
void Normalise(Buffer& clip, double targetDb, double ceilingDb);

// Removes DC (a very low highpass). For loops the filter is run over the clip twice so it enters the
// seam in its settled state.
void RemoveDc(Buffer& clip, bool looped);

}  // namespace fm::soundgen
