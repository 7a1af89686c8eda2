// The clip list of the sound manager, in sound-id order, and how each clip is finished.
#pragma once

#include <span>

#include "soundgen/dsp.h"

namespace fm::soundgen {

struct ClipRecipe {
    const char* fileName;
    Buffer (*render)();
    bool music;             // a seamless loop: no fades, a little quieter than the effects
    double fadeOutSeconds;  // effects only
};

// Effects sit at an even loudness; music a little under them so shots stay on top.
inline constexpr double kEffectLoudnessDb = -18.0;
inline constexpr double kMusicLoudnessDb = -21.0;
inline constexpr double kCeilingDb = -1.0;

std::span<const ClipRecipe> Clips();

// Renders a clip and gives it its final level and edges.
Buffer RenderClip(const ClipRecipe& recipe);

}  // namespace fm::soundgen
