// The bot in the game's binary: --autoplay repeats a run exactly for its seed, and --simulate sums up
// several runs as a table and as the JSON of the balance report. A mission that cannot start stops the
// bot with a message and code 1; a run of --simulate that fails, or goes on past its time limit, counts
// as failed and the table says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "saves.h"

namespace {

// The game on a copy of its content, with a mission of our own.
struct OnCopy : App {
    std::string ContentWith(int mission, const std::string& text) {
        const std::filesystem::path to = dir / "assets";
        std::filesystem::remove_all(to);
        std::filesystem::copy(FM_ASSET_DIR, to, std::filesystem::copy_options::recursive);
        std::ofstream(to / "missions" / ("stage_" + std::to_string(mission) + ".json")) << text;
        return to.string();
    }
};

std::string Repeated(const std::string& entry, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + entry;
    return out;
}

// Four hundred figures at one place with a hundred times their hit points: a valid battle the hero cannot
// win in the bot's ten minutes of game time a try, nor lose (the tutorial's enemies do no damage), and
// the bot tries thirty times. Each try is tens of thousands of frames of four hundred figures.
const std::string kCrowd = R"({"theme": "fields", "stopLine": 70, "hero": {"x": -7}, "enemies": [)" +
                           Repeated(R"({"kind": "E_Base", "x": 10, "hp_level": 100})", 200) + ", " +
                           Repeated(R"({"kind": "En_1", "x": 10, "hp_level": 100})", 200) + "]}";

TEST_F(App, TheBotsRunRepeatsExactlyForItsSeed) {
    std::vector<std::string> logs;
    std::vector<nlohmann::json> ends;
    for (const char* run : {"a", "b"}) {
        const std::string name = run;
        // Prefs, log and dump all carry the name of the pass, so the second run cannot go on from
        // progress the first one saved, nor overwrite its files before they are compared.
        const Result r =
            Run({"--prefs", At(name + ".json"), "--no-ads", "--seed", "5", "--autoplay", "--autoplay-until",
                 "3", "--autoplay-log", At(name + ".log"), "--dump-state", At(name + "_end.json")},
                false);
        ASSERT_EQ(r.code, 0) << r.err;
        logs.push_back(Read(name + ".log"));
        ends.push_back(Json(name + "_end.json"));
    }
    // The logs are compared as whole text, so one battle that went differently shows even if both
    // runs end alike.
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(ends[0]["stateHash"], ends[1]["stateHash"]);
    EXPECT_EQ(ends[0]["frame"], ends[1]["frame"]);
    // It stopped on the map once mission 3 was won, and logged a battle a line.
    EXPECT_EQ(ends[0]["scene"], "Map");
    // Missions count from 0: winning 0, 1, 2 and 3 leaves level 4 as the next to play.
    EXPECT_EQ(ends[0]["curLevel"], 4);
    int won = 0;
    std::istringstream lines(logs[0]);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json a = nlohmann::json::parse(line);
        won += a["won"].get<bool>() ? 1 : 0;
    }
    // Wins are counted, not lines, since a lost battle has a line as well: missions 0 to 3 make
    // four wins.
    EXPECT_EQ(won, 4);
}

TEST_F(App, TheBotPlaysANewGameThroughTheEndingBackToTheMap) {
    // With the house adverts on: the bot closes each as a player would.
    const Result r = Run(
        {"--seed", "1", "--autoplay", "--autoplay-log", At("campaign.log"), "--dump-state", At("end.json")});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json end = Json("end.json");
    EXPECT_EQ(end["scene"], "Map");
    EXPECT_EQ(end["curLevel"], 20);
    // Without this the run could pass with no advert shown, and closing them would go untested.
    EXPECT_GT(end["advertsShown"].get<int>(), 0);
    // One flag a mission rather than a count of wins, so a mission won twice cannot stand in for
    // one never won. A mission number of 20 or more makes at() throw instead of writing past the
    // end.
    std::vector<bool> won(20, false);
    std::istringstream lines(Read("campaign.log"));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json a = nlohmann::json::parse(line);
        if (a["won"].get<bool>()) won.at(a["mission"].get<size_t>()) = true;
    }
    EXPECT_EQ(std::count(won.begin(), won.end(), true), 20);
}

TEST_F(App, WithoutPrefsTheBotPlaysANewGameInMemoryAndSavesNothing) {
    const Result r =
        Run({"--no-ads", "--autoplay", "--autoplay-until", "0", "--dump-state", At("end.json")}, false);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json("end.json")["curLevel"], 1);
    std::error_code ec;
    // With the error code, a home folder that was never made gives an empty loop, which is a pass;
    // without it the iterator would throw. Any entry found fails the test, even an empty folder.
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir / "home", ec))
        ADD_FAILURE() << "the bot wrote " << f.path();
}

struct CannotStart {
    const char* name;
    int mission;
    std::string text;  // of the mission's file
};

TEST_F(OnCopy, TheBotStopsWithCodeOneOnAMissionThatCannotStart) {
    const CannotStart cases[] = {
        {"theme unknown", 1, R"({"theme": "moon"})"},
        {"nested a megabyte deep", 1, std::string(1'000'000, '[')},
        {"too many bosses", 1,
         R"({"theme": "fields", "stopLine": 70, "hero": {"x": -7}, "enemies": [)" +
             Repeated(R"({"kind": "Boss", "x": 30, "points": [[30, 1], [32, 2], [28, 1], [31, 2], [29, 1]]})",
                      11) +
             "]}"},
    };
    for (const CannotStart& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string assets = ContentWith(c.mission, c.text);
        Write("prefs.json", kTutorialWon);
        const Result r = Run({"--no-ads", "--autoplay", "--assets", assets, "--dump-state", At("end.json")});
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("autoplay: mission " + std::to_string(c.mission) + " cannot start"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(Json("end.json")["scene"], "Map");
        EXPECT_EQ(Read("prefs.json"), kTutorialWon) << "the save is untouched";
    }
}

struct Failing {
    const char* name;
    std::string mission0;  // the file of mission 0
    std::vector<std::string> args;
    const char* failure;  // what the table says of each run
};

TEST_F(OnCopy, ASimulationRunThatFailsOrTakesTooLongCountsAsFailed) {
    const Failing cases[] = {
        {"a mission that cannot start", R"({"theme": "moon"})", {}, "ended with code 1: "},
        {"past its time limit", kCrowd, {"--simulate-limit", "1"}, "stopped at its time limit of 1 s"},
    };
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--simulate", "2", "--simulate-missions", "0-0"};
        args.insert(args.end(), {"--assets", ContentWith(0, c.mission0)});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Run(args);
        EXPECT_EQ(r.code, 1) << r.err;
        const std::string table = Read("stdout.txt");
        EXPECT_NE(table.find("2 of 2 runs failed"), std::string::npos) << table;
        for (const char* run : {"  run 0 (seed 1): ", "  run 1 (seed 2): "})
            EXPECT_NE(table.find(run + std::string(c.failure)), std::string::npos) << table;
    }
}

TEST_F(App, TheBotPlaysOnFromASavedGameInMemoryAndLeavesTheFileAsItWas) {
    Write("saves.json", kTutorialWon);  // mission 1 is next
    const Result r =
        Run({"--no-ads", "--seed", "2", "--autoplay", "--autoplay-from", At("saves.json"), "--autoplay-until",
             "1", "--autoplay-log", At("log.txt"), "--dump-state", At("end.json")},
            false);
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(Read("log.txt"));
    std::string first;
    ASSERT_TRUE(std::getline(lines, first));
    EXPECT_EQ(nlohmann::json::parse(first)["mission"], 1) << "it began where the save left off";
    EXPECT_EQ(Json("end.json")["curLevel"], 2);
    EXPECT_EQ(Read("saves.json"), kTutorialWon) << "the file was only read";
    for (const char* made : {"saves.json.bak", "prefs.json", "home"})
        EXPECT_FALSE(std::filesystem::exists(dir / made)) << made;

    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case wrong[] = {
        {{"--autoplay-from", At("saves.json")}, "give --autoplay"},
        {{"--autoplay", "--autoplay-from", At("saves.json"), "--prefs", At("p.json")}, "give one"},
        {{"--autoplay", "--autoplay-from", At("nothing.json")}, "there is no file"},
    };
    for (const Case& c : wrong) {
        SCOPED_TRACE(c.says);
        const Result bad = Run(c.args, false);
        EXPECT_EQ(bad.code, 2);
        EXPECT_NE(bad.err.find(c.says), std::string::npos) << bad.err;
    }
}

TEST_F(App, ASimulationWritesItsTableAndTheReportsJson) {
    const Result r = Run({"--simulate", "2", "--seed", "3", "--simulate-missions", "0-1", "--simulate-out",
                          At("report.json")});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string table = Read("stdout.txt");
    EXPECT_NE(table.find("mission"), std::string::npos) << table;
    const nlohmann::json report = Json("report.json");
    ASSERT_EQ(report.size(), 1u);
    ASSERT_EQ(report["missions"].size(), 2u);
    for (int m = 0; m < 2; ++m) {
        const nlohmann::json& row = report["missions"][static_cast<size_t>(m)];
        EXPECT_EQ(row["mission"], m);
        EXPECT_EQ(row["runs"], 2);
        // Ten fields: mission, runs and the eight checked below, so a field added to the report or
        // dropped from it fails here.
        EXPECT_EQ(row.size(), 10u);
        for (const char* key : {"first_try_win_share", "median_time_s", "max_time_s", "kill_share",
                                "money_median", "hp_left_median", "hp_left_min", "retries_median"})
            EXPECT_TRUE(row[key].is_number()) << key;
    }
    EXPECT_GT(report["missions"][0]["median_time_s"].get<double>(), 0);
}

TEST_F(App, APassiveSimulationPlaysEachMissionOnceFromANewGame) {
    const Result r = Run({"--simulate", "2", "--autoplay", "passive", "--simulate-missions", "2-3",
                          "--simulate-out", At("passive.json")});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json report = Json("passive.json");
    ASSERT_EQ(report["missions"].size(), 2u);
    for (const nlohmann::json& row : report["missions"]) {
        EXPECT_EQ(row["runs"], 2);
        // Either outcome is accepted: a first-try share of 1 must go with 0 retries, a lower share
        // with 1, as a lost try counts as a retry though none follows.
        EXPECT_EQ(row["retries_median"].get<double>(), row["first_try_win_share"] == 1 ? 0.0 : 1.0)
            << "one try, won or lost";
    }
}

}  // namespace
