// The bot in the game's binary: --autoplay repeats a run exactly for its seed, and --simulate sums up
// several runs as a table and as the JSON of the balance report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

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
