/*
 * Condenses the battles of many runs into one row per mission and prints the rows as a table or as
 * JSON. Summarise first reduces each run to a single figure per measure, then takes medians, means
 * and extremes across runs, so a run with many retries weighs no more than one that won at once.
 * Both writers take the finished rows and compute no statistics of their own.
 */
#include "bot/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fm {

namespace {

// To `digits` decimals, so that the JSON shows 19.4 and not 19.400000000000002.
double Rounded(double v, int digits) {
    // For 19.44 and one digit: 194.4 rounds to 194, giving 19.4.
    const double scale = std::pow(10.0, digits);
    return std::round(v * scale) / scale;
}

}  // namespace

// Takes its own copy because it sorts. For 10, 1, 3, 2 the sorted middle pair is 2 and 3, so the
// result is 2.5.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A mission that no run reached still gets a row, with zero runs and zero figures, so the rows
// stay continuous from `first` to `last`.
std::vector<MissionSummary> Summarise(const std::vector<std::vector<Attempt>>& runs, int first, int last) {
    std::vector<MissionSummary> rows;
    for (int m = first; m <= last; ++m) {
        MissionSummary row;
        row.mission = m;
        std::vector<double> times, money, hp, retries;
        double firstWins = 0, kills = 0;
        row.hpLeftMin = 0;
        for (const std::vector<Attempt>& run : runs) {
            std::vector<const Attempt*> tries;
            for (const Attempt& a : run)
                if (a.mission == m) tries.push_back(&a);
            // Runs that stopped before this mission are left out of its averages instead of
            // counting as zeros.
            if (tries.empty()) continue;
            const Attempt* counted = tries.back();
            int lost = 0;
            int earned = 0;
            for (const Attempt* a : tries) {
                // Added before the win is checked, so the winning battle's money is included.
                // Tries earning 100 (lost), 150 (lost) and 300 (won) give 550 earned and 2 lost;
                // battles after the first win are ignored.
                earned += a->money;
                if (a->won) {
                    counted = a;
                    break;
                }
                ++lost;
            }
            if (tries.front()->won) ++firstWins;
            times.push_back(counted->seconds);
            // The cast keeps 3 kills of 4 at 0.75 instead of an integer 0; a battle without
            // enemies adds 0 and avoids dividing by zero.
            kills += counted->enemies > 0 ? static_cast<double>(counted->kills) / counted->enemies : 0;
            money.push_back(earned);
            hp.push_back(counted->hpLeft);
            retries.push_back(lost);
            // The first run sets the minimum, as the initial 0 would otherwise always win; this
            // must therefore come before the run is counted.
            row.hpLeftMin = row.runs == 0 ? counted->hpLeft : std::min(row.hpLeftMin, counted->hpLeft);
            ++row.runs;
        }
        // Guards the divisions by the run count and the dereference of max_element, which is
        // invalid on an empty list.
        if (row.runs > 0) {
            row.firstTryWinShare = firstWins / row.runs;
            row.medianTime = Median(times);
            row.maxTime = *std::max_element(times.begin(), times.end());
            row.killShare = kills / row.runs;
            row.moneyMedian = Median(money);
            row.hpLeftMedian = Median(hp);
            row.retriesMedian = Median(retries);
        }
        rows.push_back(row);
    }
    return rows;
}

std::string SummaryTable(const std::vector<MissionSummary>& rows) {
    std::ostringstream out;
    char line[256];
    std::snprintf(line, sizeof line, "%7s %5s %9s %9s %9s %7s %8s %9s %9s %8s\n", "mission", "runs",
                  "1st won", "median s", "max s", "killed", "money", "hp median", "hp min", "retries");
    out << line;
    for (const MissionSummary& r : rows) {
        // The percent sign takes one place of its column, hence widths 8 and 6 under headings of 9
        // and 7.
        std::snprintf(line, sizeof line, "%7d %5d %8.0f%% %9.1f %9.1f %6.0f%% %8.0f %9.0f %9d %8.1f\n",
                      r.mission, r.runs, r.firstTryWinShare * 100, r.medianTime, r.maxTime, r.killShare * 100,
                      r.moneyMedian, r.hpLeftMedian, r.hpLeftMin, r.retriesMedian);
        out << line;
    }
    return out.str();
}

std::string SummaryJson(const std::vector<MissionSummary>& rows) {
    // The ordered variant keeps the keys in the order written here; the default json type would
    // sort them by name.
    nlohmann::ordered_json missions = nlohmann::ordered_json::array();
    for (const MissionSummary& r : rows)
        missions.push_back({{"mission", r.mission},
                            {"runs", r.runs},
                            {"first_try_win_share", Rounded(r.firstTryWinShare, 4)},
                            {"median_time_s", Rounded(r.medianTime, 1)},
                            {"max_time_s", Rounded(r.maxTime, 1)},
                            {"kill_share", Rounded(r.killShare, 4)},
                            {"money_median", r.moneyMedian},
                            {"hp_left_median", r.hpLeftMedian},
                            {"hp_left_min", r.hpLeftMin},
                            {"retries_median", r.retriesMedian}});
    // Money, hit points and retries go in unrounded: they are medians of whole numbers, so they
    // end in .0 or .5 at most.
    return nlohmann::ordered_json{{"missions", missions}}.dump(2) + "\n";
}

}  // namespace fm
