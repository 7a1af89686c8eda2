// --simulate RUNS: the bot plays the campaign RUNS times, one process per run with its own seed, as many
// at once as there are cores, and the battles it fought are summed up per mission: as a table on stdout
// and, with --simulate-out FILE, as JSON ({"missions": [...]}: docs/autoplay.md lists the keys).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/campaign.h"

struct SimulateOptions {
    int runs = 1;
    uint64_t seed = 1;  // of the first run; run i has seed + i
    std::string out;    // the JSON file, or none
    int firstMission = 0, lastMission = kMissionCount - 1;
    int jobs = 0;            // processes at once; 0: one per core
    bool passive = false;    // the hero who only walks and fires, one try of each mission from a new game
    std::string assets;      // --assets for the runs
    int limitSeconds = 600;  // a run still going after this long is stopped and counts as failed
};

// Runs the simulation with the binary `self`; returns the exit code (0, or 1 when a run failed: ended
// with another code, or was stopped at its time limit; the table says which and why). The JSON goes to
// `out` (opened when the simulation began, named options.out), when given.
int Simulate(const SimulateOptions& options, const std::string& self, std::FILE* out = nullptr);
