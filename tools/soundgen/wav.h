// Writing clips as 16-bit mono PCM WAV files.
#pragma once

#include <filesystem>
#include <string>

#include "soundgen/dsp.h"

namespace fm::soundgen {

// Writes `clip` (full scale is ±1) to `path`: first to a temporary file beside it, then renamed over it,
// so a reader never sees half a file. Returns an empty string on success, otherwise what went wrong.
std::string WriteWav(const std::filesystem::path& path, const Buffer& clip);

}  // namespace fm::soundgen
