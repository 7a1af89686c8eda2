// One mission from the map back to the map, in a real window, driven as a player would: a new game's
// first battle with its tutorial, won by the hero on his own; a mission lost on a battlefield he cannot
// survive (a damaged copy of the assets); and a mission left from the pause panel. Every wait is for an
// object or a scene, never a guessed time.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "saves.h"
#include "window_fixture.h"

namespace fm::test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 960, kH = 540;  // half the canvas: one pixel is two canvas units

class MissionLoop : public InAWindow {
  protected:
    // Runs the game in a window through `script` (its lines joined), with the given extra options.
    void Play(const std::string& script, std::vector<std::string> extra = {}) {
        std::ofstream(At("script.txt")) << script;
        std::vector<std::string> argv = {
            FM_GAME_BINARY,   "--window", std::to_string(kW) + "x" + std::to_string(kH),
            "--lang",         "en",       "--prefs",
            At("prefs.json"), "--no-ads", "--script",
            At("script.txt")};
        argv.insert(argv.end(), extra.begin(), extra.end());
        Process game(argv, {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, dir.path);
        ASSERT_EQ(game.Wait(240), 0) << game.Err();
    }
    // Red flag pixels where mission 0's won mark stands: its button is at (120, 770) of the map sheet, the
    // flag 40 units right of and above it.
    int FlagPixels(const std::string& shot) {
        Picture p;
        EXPECT_TRUE(p.Load(At(shot))) << shot << ": " << IMG_GetError();
        if (p.w != kW || p.h != kH) return -1;
        int n = 0;
        for (int y = 385 - 20 - 16; y < 385 - 20 + 16; ++y)
            for (int x = 60 + 20 - 16; x < 60 + 20 + 16; ++x) {
                const Rgb c = p.At(x, y);
                n += c.r > 170 && c.g < 100 && c.b < 90;
            }
        return n;
    }
};

TEST_F(MissionLoop, ANewGameWinsTheTutorialMissionAndTheMapShowsItWon) {
    Play(
        "wait-scene Map 10\n"
        "screenshot " +
        At("before.png") +
        "\n"
        "press ScreenMap.StartLevel\n"
        "dump " +
        At("attack.json") +
        "\n"
        "wait-shown tutorial 20\n"
        "dump " +
        At("tutorial.json") +
        "\n"
        "frames 30\n"
        "press TutorialScreen.Close\n"
        "frames 2\n"
        "dump " +
        At("closed.json") +
        "\n"
        "wait-shown report 120\n"
        "dump " +
        At("won.json") +
        "\n"
        "wait-shown tapObj 60\n"
        "dump " +
        At("counted.json") +
        "\n"
        "wait 1.2\n"  // the report takes no tap in its first second
        "press report\n"
        "wait-scene Map 10\n"
        "screenshot " +
        At("after.png") +
        "\n"
        "dump " +
        At("map.json") +
        "\n"
        "quit\n");
    if (HasFatalFailure()) return;
    // About 5 s of the battle's time after it began, half a second after the attack.
    const double opened =
        Json("tutorial.json")["time"].get<double>() - Json("attack.json")["time"].get<double>();
    EXPECT_GE(opened, 5.4);
    EXPECT_LE(opened, 6.2);
    EXPECT_EQ(Json("tutorial.json")["timeScale"], 0);
    EXPECT_EQ(Json("tutorial.json")["shown"], nlohmann::json::array({"tutorial"}));
    EXPECT_EQ(Json("closed.json")["shown"], nlohmann::json::array());
    EXPECT_EQ(Json("closed.json")["isPlay"], true);

    const nlohmann::json won = Json("won.json");
    EXPECT_EQ(won["isStageComplete"], true);
    EXPECT_EQ(won["scene"], "Stage_0");
    EXPECT_EQ(won["cur_enemies"], won["max_enemies"]) << "he fought his way through";
    const nlohmann::json counted = Json("counted.json");
    EXPECT_EQ(counted["freeExp"], 0);
    EXPECT_GT(counted["herExp"].get<int>(), 0);
    EXPECT_EQ(counted["curLevel"], 1);

    const nlohmann::json map = Json("map.json");
    EXPECT_EQ(map["scene"], "Map");
    EXPECT_EQ(map["curLevel"], 1);
    const nlohmann::json saved = Json("prefs.json");
    EXPECT_EQ(saved["curLevel"], 1);
    EXPECT_EQ(saved["herExp"], counted["herExp"]);
    EXPECT_EQ(FlagPixels("before.png"), 0);
    EXPECT_GT(FlagPixels("after.png"), 40) << "mission 0 carries its won flag";
}

TEST_F(MissionLoop, AMissionTheHeroCannotSurviveEndsLostAndKeepsTheMissionCounter) {
    // The assets with a first mission of deadly riflemen right in front of him.
    const fs::path assets = dir.path / "assets";
    fs::copy(FM_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    std::ofstream(assets / "missions" / "stage_1.json")
        << R"({"theme": "fields", "stopLine": 70, "hero": {"x": -7},
              "enemies": [{"kind": "E_Base", "x": 4, "dam_level": 100, "delay": 0.5},
                          {"kind": "E_Base", "x": 6, "dam_level": 100, "delay": 0.5}]})";
    std::ofstream(At("prefs.json")) << kTutorialWon;
    Play(
        "wait-scene Map 10\n"
        "press ScreenMap.StartLevel\n"
        "wait-scene Stage_1 10\n"
        "wait-shown report 60\n"
        "dump " +
            At("lost.json") +
            "\n"
            "wait-shown tapObj 30\n"
            "wait 1.2\n"  // the report takes no tap in its first second
            "press report\n"
            "wait-scene Map 10\n"
            "dump " +
            At("map.json") +
            "\n"
            "quit\n",
        {"--assets", assets.string()});
    if (HasFatalFailure()) return;
    const nlohmann::json lost = Json("lost.json");
    EXPECT_EQ(lost["isStageComplete"], false);
    EXPECT_EQ(lost["hero"]["isAlive"], false);
    EXPECT_EQ(Json("map.json")["curLevel"], 1);
    EXPECT_EQ(Json("prefs.json")["curLevel"], 1) << "saved as it was";
}

TEST_F(MissionLoop, QuittingFromThePausePanelBanksTheMoneyAndKeepsTheMissionCounter) {
    std::ofstream(At("prefs.json")) << kTutorialWon;
    Play(
        "wait-scene Map 10\n"
        "press ScreenMap.StartLevel\n"
        "wait-scene Stage_1 10\n"
        "wait-shown skull 60\n"  // the first enemy has fallen and paid
        "press BtnPause.Pause\n"
        "wait-shown ScreeenPause.Quit 1\n"
        "dump " +
        At("paused.json") +
        "\n"
        "press ScreeenPause.Quit\n"
        "wait-shown report 1\n"
        "dump " +
        At("report.json") +
        "\n"
        "wait-shown tapObj 30\n"
        "wait 1.2\n"  // the report takes no tap in its first second
        "press report\n"
        "wait-scene Map 10\n"
        "dump " +
        At("map.json") +
        "\n"
        "quit\n");
    if (HasFatalFailure()) return;
    const nlohmann::json paused = Json("paused.json");
    EXPECT_EQ(paused["timeScale"], 0);
    EXPECT_EQ(paused["shown"], nlohmann::json::array({"pauseScreen"}));
    const int earned = paused["cur_money"].get<int>();
    EXPECT_GT(earned, 0);
    const nlohmann::json report = Json("report.json");
    EXPECT_EQ(report["isStageComplete"], false);
    EXPECT_EQ(report["timeScale"], 0) << "the report runs on frames";
    const nlohmann::json map = Json("map.json");
    EXPECT_EQ(map["curLevel"], 1);
    EXPECT_EQ(map["total_money"], 25 + earned);
    const nlohmann::json saved = Json("prefs.json");
    EXPECT_EQ(saved["curLevel"], 1);
    EXPECT_EQ(saved["total_money"], 25 + earned) << "banked and saved";
}

}  // namespace
}  // namespace fm::test
