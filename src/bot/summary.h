// The balance report: the battles of many runs of the bot summed up per mission, as a text table and as
// the JSON that tools/balance draws ({"missions": [...]}; docs/autoplay.md lists the keys).
#pragma once

#include <string>
#include <vector>

#include "bot/autoplay.h"

namespace fm {

// The middle of the values (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

// The summary of one mission over the runs that reached it.
struct MissionSummary {
    int mission = 0;
    int runs = 0;  // runs that fought it at least once
    double firstTryWinShare = 0;
    double medianTime = 0, maxTime = 0;  // game seconds of the battle that counts (below)
    double killShare = 0;                // mean share of the mission's enemies killed
    double moneyMedian = 0;              // money earned in the mission, all its tries together
    double hpLeftMedian = 0;
    int hpLeftMin = 0;
    double retriesMedian = 0;  // lost tries before the win (all tries, when it was never won)
};

// Per mission from `first` to `last`, from each run's battles in the order fought. The battle that
// counts for time, kills and hit points is the won one, or the last one when the mission was never won.
std::vector<MissionSummary> Summarise(const std::vector<std::vector<Attempt>>& runs, int first, int last);
std::string SummaryTable(const std::vector<MissionSummary>& rows);
std::string SummaryJson(const std::vector<MissionSummary>& rows);

}  // namespace fm
