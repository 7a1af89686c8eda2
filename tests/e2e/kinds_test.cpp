// One of each family of enemies in a real window: a battlefield with a plain shooter, a machine gunner,
// a thrower, a rifleman at a window, a rotor craft and a snowman plays for a while; every one of them
// comes into the fight and shows on the screen, and the game ends cleanly (under the sanitizers too,
// where a memory error stops it with an error).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "saves.h"
#include "xvfb.h"

namespace fm::test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 960, kH = 540;

// Every family within the first view, harmless and hard to kill, so that they all stay in the fight.
const char* kFamilies = R"({"theme": "town", "stopLine": 80, "hero": {"x": -7}, "enemies": [
    {"kind": "En_1", "x": -4.5, "dam_level": 0, "hp_level": 100},
    {"kind": "Enemy4_window", "x": -1.5, "dam_level": 0, "hp_level": 100},
    {"kind": "En_22", "x": 1, "y": 2.2, "dam_level": 0, "hp_level": 100},
    {"kind": "En_Machingun", "x": 2, "dam_level": 0, "hp_level": 100},
    {"kind": "En_21", "x": 4.5, "dam_level": 0, "hp_level": 100, "delay": 1},
    {"kind": "SnowMan", "x": 7, "hp_level": 100}]})";

// The enemies' grey-blue, dark to light, plain or flushed red by a hit (the one the hero shoots at
// flushes for a tenth of a second after each shot, and the screenshot may fall in it).
bool Uniform(Rgb c) {
    struct Tint {
        float r, g, b;
    };
    for (unsigned hex : {0x3E4B5Cu, 0x5C6E84u, 0x8597ADu})
        for (const Tint t : {Tint{1, 1, 1}, Tint{1, 0.55f, 0.5f}})
            if (std::abs(c.r - int((hex >> 16) * t.r)) < 14 &&
                std::abs(c.g - int(((hex >> 8) & 0xff) * t.g)) < 14 &&
                std::abs(c.b - int((hex & 0xff) * t.b)) < 14)
                return true;
    return false;
}
bool Snow(Rgb c) {
    return c.r > 225 && c.g > 230 && c.b > 230;
}

TEST(EnemyFamilies, OneOfEachFamilyFightsInARealWindowAndShows) {
    auto& display = VirtualDisplay::Get();
    if (!display.ok()) GTEST_SKIP() << display.problem();
    TempDir dir;
    const fs::path assets = dir.path / "assets";
    fs::copy(FM_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    std::ofstream(assets / "missions" / "stage_1.json") << kFamilies;
    std::ofstream(dir.path / "prefs.json") << kTutorialWon;
    // A player who has seen the first-time hints: no bubble over the figures the test looks for.
    std::ofstream(dir.path / "prefs.comfort.json")
        << R"({"hint.aim": 1, "hint.knife": 1, "hint.grenade": 1, "hint.dog": 1, "hint.machine": 1})";
    const std::string at = dir.path.string() + "/";
    std::ofstream(dir.path / "script.txt") << "wait-scene Map 10\n"
                                              "press ScreenMap.StartLevel\n"
                                              "wait-scene Stage_1 10\n"
                                              "wait 4\n"
                                              "screenshot " +
                                                  at + "battle.png\n" + "dump " + at +
                                                  "battle.json\n"
                                                  "wait 4\n"
                                                  "dump " +
                                                  at + "later.json\nquit\n";
    Process game(
        {FM_GAME_BINARY, "--window", std::to_string(kW) + "x" + std::to_string(kH), "--lang", "en", "--prefs",
         at + "prefs.json", "--no-ads", "--assets", assets.string(), "--script", at + "script.txt"},
        {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"}, dir.path);
    ASSERT_EQ(game.Wait(240), 0) << game.Err();
    EXPECT_EQ(game.Err().find("Sanitizer"), std::string::npos) << game.Err();
    EXPECT_EQ(game.Err().find("runtime error"), std::string::npos) << game.Err();

    std::ifstream in(dir.path / "battle.json");
    ASSERT_TRUE(in);
    const nlohmann::json battle = nlohmann::json::parse(in);
    const nlohmann::json later = nlohmann::json::parse(std::ifstream(dir.path / "later.json"));
    EXPECT_EQ(later["isPlay"], true) << "still fighting";
    EXPECT_EQ(later["hero"]["isAlive"], true);
    ASSERT_EQ(battle["enemies"].size(), 6u);
    ASSERT_EQ(later["enemies"].size(), 6u) << "nobody died or left";
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(battle["enemies"][i]["active"], true) << battle["enemies"][i]["kind"];
        EXPECT_LE(later["enemies"][i]["hp"].get<int>(), battle["enemies"][i]["hp"].get<int>());
    }
    EXPECT_LT(later["enemies"][0]["hp"].get<int>(), battle["enemies"][0]["hp"].get<int>())
        << "the hero shoots at the nearest";

    // Each figure on the screen where the game has it: the grey-blue of the enemies' uniforms and craft
    // around each one's centre, the snowman's white.
    Picture shot;
    ASSERT_TRUE(shot.Load(at + "battle.png")) << IMG_GetError();
    ASSERT_EQ(shot.w, kW);
    for (const nlohmann::json& e : battle["enemies"]) {
        const std::string kind = e["kind"];
        const int cx = e["screen"][0].get<int>(), cy = e["screen"][1].get<int>();
        int n = 0;
        for (int y = std::max(0, cy - 40); y < std::min(kH, cy + 40); ++y)
            for (int x = std::max(0, cx - 30); x < std::min(kW, cx + 30); ++x)
                n += kind == "SnowMan" ? Snow(shot.At(x, y)) : Uniform(shot.At(x, y));
        EXPECT_GT(n, 150) << kind << " at (" << cx << ", " << cy << ")";
    }
}

}  // namespace
}  // namespace fm::test
