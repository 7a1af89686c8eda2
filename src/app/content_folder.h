// Where the game's content is when no --assets names it: beside an installed binary, or else in the
// source and build trees the binary was built from.
#pragma once

#include <filesystem>

// <prefix>/share/forward-march when this binary runs as <prefix>/bin/forward-march and that folder holds
// the game's art; empty for a binary run from its build tree (which reads the source tree's assets).
std::filesystem::path InstalledContentFolder();
