// A copy of the game's content in a folder of the test's own, to damage and to read with --assets;
// removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

struct AssetsCopy {
    std::filesystem::path path;

    AssetsCopy() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("fm_content_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path);
        std::filesystem::copy(FM_ASSET_DIR, path, std::filesystem::copy_options::recursive);
    }
    ~AssetsCopy() { std::filesystem::remove_all(path); }

    void Write(const std::string& file, const std::string& text) const { std::ofstream(path / file) << text; }
};
