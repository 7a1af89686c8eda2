// --assets DIR: art and missions are read from DIR; sounds too, but only when DIR has its own.
#include "platform/assets.h"

#include <gtest/gtest.h>

#include "assets_copy.h"
#include "platform/resources.h"

namespace {

TEST(AssetsFolder, ArtFollowsAndSoundsFollowOnlyWhenThere) {
    AssetsCopy copy;
    const std::filesystem::path sounds = fm::Resources::SoundFolder();
    ASSERT_FALSE(std::filesystem::exists(copy.path / "sounds"));

    fm::SetAssetsFolder(copy.path);
    EXPECT_EQ(fm::AssetsFolder(), copy.path);
    EXPECT_EQ(fm::Resources::ArtFolder(), copy.path / "art");
    EXPECT_EQ(fm::Resources::SoundFolder(), sounds) << "the generated sounds stay";

    std::filesystem::create_directories(copy.path / "sounds");
    fm::SetAssetsFolder(copy.path);
    EXPECT_EQ(fm::Resources::SoundFolder(), copy.path / "sounds");

    fm::SetAssetsFolder(FM_ASSET_DIR);
    fm::Resources::SetSoundFolder(sounds);
}

}  // namespace
