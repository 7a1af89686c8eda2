// The comfort settings: a store of their own beside the save, so the saved progress keeps exactly its
// keys; read back at the next start; a hand-edited value that is not a flag reads as the default.
#include "core/comfort.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "game_fixture.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

struct ComfortTest : ::testing::Test {
    void TearDown() override { Comfort::UseMemory(); }
};

TEST_F(ComfortTest, AreSavedBesideTheSaveWhichKeepsItsOwnKeysAndReadBackAtTheNextStart) {
    TempDir dir;
    const auto save = dir.path / "prefs.json";
    const auto file = Comfort::FileBeside(save);
    EXPECT_EQ(file, dir.path / "prefs.comfort.json");
    {
        fm::PreferencesStore store(save), comfort(file);
        Comfort::Use(comfort);
        Game game(store);
        game.StartToMap();
        const nlohmann::json before = ReadJson(save);
        Comfort::Set({.screenShake = false, .flashes = false, .bigNumbers = true, .leftHanded = true});
        game.gm().SaveData();
        game.Frames(2);
        EXPECT_EQ(ReadJson(save), before) << "the saved progress is untouched";
        const nlohmann::json kept = ReadJson(file);
        EXPECT_EQ(kept,
                  (nlohmann::json{{"bigNumbers", 1}, {"flashes", 0}, {"leftHanded", 1}, {"screenShake", 0}}));
    }
    Comfort::UseMemory();
    EXPECT_EQ(Comfort::Get(), ComfortSettings{});
    fm::PreferencesStore comfort(file);
    Comfort::Use(comfort);
    EXPECT_EQ(
        Comfort::Get(),
        (ComfortSettings{.screenShake = false, .flashes = false, .bigNumbers = true, .leftHanded = true}));
}

TEST_F(ComfortTest, AValueThatIsNoFlagReadsAsTheDefault) {
    TempDir dir;
    const auto file = dir.path / "prefs.comfort.json";
    std::ofstream(file) << R"({"screenShake": 7, "flashes": "off", "bigNumbers": 1, "leftHanded": -1})";
    fm::PreferencesStore comfort(file);
    Comfort::Use(comfort);
    EXPECT_EQ(Comfort::Get(), (ComfortSettings{.bigNumbers = true}));
}

TEST(ComfortFile, LiesBesideTheSaveItGoesWith) {
    EXPECT_EQ(Comfort::FileBeside("/a/b/prefs.json"), "/a/b/prefs.comfort.json");
    EXPECT_EQ(Comfort::FileBeside("/a/b/save"), "/a/b/save.comfort.json");
    EXPECT_EQ(Comfort::FileBeside("/a/b.d/save"), "/a/b.d/save.comfort.json");
    EXPECT_EQ(Comfort::FileBeside(""), "") << "a save in memory, comfort in memory";
}

}  // namespace
