// How a battle's frame grows with the enemies in view: 1 to 1,000 riflemen ("E_Base") or barrel throwers
// ("En_21"), all standing in the first view, the hero fighting among them on the headless back end. The
// hero cannot fall (campaign_run.h), so the fight goes on and every frame is one of a full battle. Prints the
// mean time of a frame after the first two seconds for each count, and the exponent of the growth from 300 to
// 1,000 (1 is linear, 2 is every pair of enemies).
//   crowd_bench [--counts 1,10,30,100,300,1000] [--seconds S]  (S: game seconds timed per count, 5)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "campaign_run.h"
#include "content/battlefield.h"
#include "content/mission.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/report.h"

namespace {

using Clock = std::chrono::steady_clock;

// `count` enemies of `kind` spread over the first view, from just ahead of the hero to its right edge. A
// mission file holds at most a few hundred: the file gives one, the others are copies of it placed along.
fm::Mission CrowdMission(const std::string& kind, int count) {
    const std::string text =
        R"({"theme": "fields", "stopLine": 400, "hero": {"x": -7}, "enemies": [{"kind": ")" + kind +
        R"(", "x": 1}]})";
    const fm::MissionLoad load = fm::ParseMission(text, "crowd.json");
    if (!load.ok()) {
        std::fprintf(stderr, "crowd_bench: %s\n", load.Text().c_str());
        std::exit(1);
    }
    fm::Mission mission = *load.mission;
    const fm::Placement one = mission.enemies.front();
    mission.enemies.clear();
    for (int i = 0; i < count; ++i) {
        fm::Placement p = one;
        p.values["x"] =
            static_cast<float>(-5.0 + 13.5 * (count > 1 ? static_cast<double>(i) / (count - 1) : 0.5));
        mission.enemies.push_back(std::move(p));
    }
    return mission;
}

struct Crowd {
    fm::HeadlessBackend backend;
    fm::PreferencesStore prefs;  // in memory
    fm::Engine engine{backend, prefs};

    Crowd(const std::string& kind, int count) {
        fm::RegisterScenes(engine);
        const fm::Mission mission = CrowdMission(kind, count);
        engine.RegisterScene("Crowd", [mission] { fm::BuildBattle(mission, 1); });
        fm::bench::OpenMap(engine);
        fm::bench::StartMission(engine, 1, "Crowd");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            fm::bench::HoldHeroUp();
            engine.RunFrame();
        }
    }
};

// Mean microseconds of a frame over `seconds` of game time, after two seconds of battle.
double FrameMicros(const std::string& kind, int count, double seconds) {
    Crowd crowd(kind, count);
    crowd.Frames(120);
    if (!GameManager::instance->isPlay) {
        std::fprintf(stderr, "crowd_bench: the battle of %d %s ended before it was timed\n", count,
                     kind.c_str());
        std::exit(1);
    }
    const int frames = static_cast<int>(seconds * 60);
    const Clock::time_point t0 = Clock::now();
    crowd.Frames(frames);
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames;
}

std::vector<int> Counts(const char* text) {
    std::vector<int> out;
    std::stringstream s(text);
    for (std::string item; std::getline(s, item, ',');) out.push_back(std::atoi(item.c_str()));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    fm::SetProgramName("crowd_bench");
    std::vector<int> counts = {1, 10, 30, 100, 300, 1000};
    double seconds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--counts")
            counts = Counts(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
    }
    struct Row {
        const char* name;
        const char* kind;
        std::vector<double> micros;
    };
    Row rows[] = {{"riflemen", "E_Base", {}}, {"throwers", "En_21", {}}};
    std::printf("%-20s", "enemies");
    for (int n : counts) std::printf("%10d", n);
    std::printf("%12s\n", "exponent");
    for (Row& row : rows) {
        for (int n : counts) row.micros.push_back(FrameMicros(row.kind, n, seconds));
        std::printf("%-20s", (std::string(row.name) + " us/frame").c_str());
        for (double us : row.micros) std::printf("%10.1f", us);
        // The growth between the last two counts, as the power of n it follows.
        const auto at = [&](int n) {
            const auto it = std::find(counts.begin(), counts.end(), n);
            return it == counts.end() ? 0.0 : row.micros[static_cast<size_t>(it - counts.begin())];
        };
        if (at(300) > 0 && at(1000) > 0)
            std::printf("%12.2f", std::log(at(1000) / at(300)) / std::log(1000.0 / 300.0));
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
