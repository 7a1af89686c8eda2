// The folder the game's content is read from: art/, missions/, settings.json, and sounds/ when it has
// them. The installed assets by default; `--assets DIR` points it elsewhere (a modder's copy, or a test
// that damages one).
#pragma once

#include <filesystem>

namespace fm {

const std::filesystem::path& AssetsFolder();
// Reads content from `folder` from now on: the art folder follows it, and so does the sound folder when
// `folder` has a sounds/ of its own (the generated sounds stay in use otherwise).
void SetAssetsFolder(std::filesystem::path folder);

}  // namespace fm
