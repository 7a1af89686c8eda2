// A copy of the game's content in a folder of the test's own, to damage and to read with --assets;
// removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_dir.h"

struct AssetsCopy {
    TempDir folder{"fm_content"};
    const std::filesystem::path path = folder.path / "assets";

    AssetsCopy() { std::filesystem::copy(FM_ASSET_DIR, path, std::filesystem::copy_options::recursive); }

    void Write(const std::string& file, const std::string& text) const { std::ofstream(path / file) << text; }
};
