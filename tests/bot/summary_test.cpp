// The balance report summed up from the battles of several runs, and the lines a run logs them in.
#include "bot/summary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Battles made by hand are summed up into one row per mission, and the rows are then checked as
// numbers, as JSON and as a table; a single battle is also written as a log line and parsed back.
// The outer list holds runs and the inner one a run's battles in the order fought. Enemies are
// fixed at 10 and full health at 600, so 8 kills give a share of 0.8. Grenades and rounds keep
// their defaults unless a test sets them.
fm::Attempt Fought(int mission, int attempt, bool won, double seconds, int kills, int money, int hp) {
    return {.mission = mission,
            .attempt = attempt,
            .won = won,
            .seconds = seconds,
            .kills = kills,
            .enemies = 10,
            .money = money,
            .hpLeft = hp,
            .hpMax = 600};
}

TEST(Summary, EachMissionFromTheRunsThatReachedIt) {
    const std::vector<std::vector<fm::Attempt>> runs = {
        // won mission 1 at once, mission 2 on the third try
        {Fought(1, 1, true, 60, 10, 40, 300), Fought(2, 1, false, 20, 3, 10, 0),
         Fought(2, 2, false, 30, 5, 20, 0), Fought(2, 3, true, 90, 10, 50, 100)},
        // won mission 1 at once and mission 2 at once
        {Fought(1, 1, true, 80, 8, 30, 500), Fought(2, 1, true, 100, 10, 60, 200)},
        // lost mission 1 twice and gave up: mission 2 never fought
        {Fought(1, 1, false, 10, 2, 5, 0), Fought(1, 2, false, 12, 4, 7, 0)},
    };
    // Both ends of the range count: 1 to 3 gives three rows, the last one present although no
    // battle of mission 3 exists.
    const std::vector<fm::MissionSummary> rows = fm::Summarise(runs, 1, 3);
    ASSERT_EQ(rows.size(), 3u);

    const fm::MissionSummary& one = rows[0];
    EXPECT_EQ(one.mission, 1);
    EXPECT_EQ(one.runs, 3);
    // Only attempt 1 of each run counts here: won, won, lost.
    EXPECT_DOUBLE_EQ(one.firstTryWinShare, 2.0 / 3);
    EXPECT_DOUBLE_EQ(one.medianTime, 60);  // 60, 80, and the last lost try, 12
    EXPECT_DOUBLE_EQ(one.maxTime, 80);
    // A run gives one share, from its winning battle or else its last lost one. The third run
    // therefore adds 4 of 10, not the 2 of 10 from its first try.
    EXPECT_DOUBLE_EQ(one.killShare, (1.0 + 0.8 + 0.4) / 3);
    EXPECT_DOUBLE_EQ(one.moneyMedian, 30);  // 40, 30 and 5 + 7
    // The values are 300, 500 and 0: a run that never won still counts, with the health of its
    // last battle.
    EXPECT_DOUBLE_EQ(one.hpLeftMedian, 300);
    EXPECT_EQ(one.hpLeftMin, 0);
    EXPECT_DOUBLE_EQ(one.retriesMedian, 0);  // 0, 0, 2

    const fm::MissionSummary& two = rows[1];
    // The third run never got here, so it is left out of the count and of every share and median
    // of this row.
    EXPECT_EQ(two.runs, 2);
    EXPECT_DOUBLE_EQ(two.firstTryWinShare, 0.5);
    // With an even number of values the median is the mean of the middle two.
    EXPECT_DOUBLE_EQ(two.medianTime, 95);    // the won battles: 90 and 100
    EXPECT_DOUBLE_EQ(two.moneyMedian, 70);   // 10 + 20 + 50 and 60
    EXPECT_DOUBLE_EQ(two.retriesMedian, 1);  // 2 and 0
    // The zeros of the two lost tries do not count, because that run went on to win with 100 left.
    EXPECT_EQ(two.hpLeftMin, 100);

    EXPECT_EQ(rows[2].runs, 0) << "no run reached mission 3";
}

TEST(Summary, JsonHasOneRowPerMissionWithTheReportsKeys) {
    const std::vector<fm::MissionSummary> rows =
        fm::Summarise({{Fought(0, 1, true, 19.4, 5, 0, 600), Fought(1, 1, true, 21.9, 8, 42, 580)}}, 0, 1);
    const nlohmann::json j = nlohmann::json::parse(fm::SummaryJson(rows));
    ASSERT_EQ(j.size(), 1u);
    ASSERT_EQ(j["missions"].size(), 2u);
    const std::vector<std::string> keys = {
        "mission",    "runs",         "first_try_win_share", "median_time_s", "max_time_s",
        "kill_share", "money_median", "hp_left_median",      "hp_left_min",   "retries_median"};
    for (const nlohmann::json& row : j["missions"]) {
        // The equal size together with the check of each name makes the key set exact: an extra
        // key fails the first, a renamed one the second.
        EXPECT_EQ(row.size(), keys.size());
        for (const std::string& k : keys) EXPECT_TRUE(row.contains(k) && row[k].is_number()) << k;
    }
    EXPECT_EQ(j["missions"][1]["mission"], 1);
    // One battle is its own median, so the time has to come through unrounded.
    EXPECT_EQ(j["missions"][1]["median_time_s"], 21.9);
    EXPECT_NE(fm::SummaryTable(rows).find("21.9"), std::string::npos);
}

TEST(Summary, AttemptLinesReadBackAsWritten) {
    fm::Attempt a = Fought(7, 3, true, 65.25, 9, 120, 410);
    a.grenades = 2;
    a.rounds = 30;
    fm::Attempt back;
    ASSERT_TRUE(fm::ParseAttemptLine(fm::AttemptLine(a), back));
    EXPECT_EQ(back.mission, 7);
    EXPECT_EQ(back.attempt, 3);
    EXPECT_TRUE(back.won);
    // 65.25 has an exact binary form, so the text must carry the full fraction.
    EXPECT_DOUBLE_EQ(back.seconds, 65.25);
    EXPECT_EQ(back.kills, 9);
    EXPECT_EQ(back.money, 120);
    EXPECT_EQ(back.hpLeft, 410);
    EXPECT_EQ(back.hpMax, 600);
    EXPECT_EQ(back.grenades, 2);
    EXPECT_EQ(back.rounds, 30);
    // Empty text, missing fields, a list, a wrong type and plain words each have to give false; an
    // exception would fail the test as well.
    for (const char* bad : {"", "{}", "[1]", "{\"mission\": \"seven\"}", "not json"})
        EXPECT_FALSE(fm::ParseAttemptLine(bad, back)) << bad;
}

}  // namespace
