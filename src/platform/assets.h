// The folder content is read from: the art (art/), the sounds when it has a sounds/, and the files the
// game keeps beside them. The installed content by default; the application may point it elsewhere (a
// modder's copy, or a test that damages one).
#pragma once

#include <filesystem>

namespace fm {

const std::filesystem::path& AssetsFolder();
// Reads content from `folder` from now on: the art folder follows it, and so does the sound folder when
// `folder` has a sounds/ of its own (the generated sounds stay in use otherwise).
void SetAssetsFolder(std::filesystem::path folder);

}  // namespace fm
