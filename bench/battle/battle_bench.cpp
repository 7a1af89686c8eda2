// Frames of real battles on the headless back end, as the map starts them, the hero fighting his way to
// the end line on his own with the equipment a player has by then. He is hit as in any battle but his hit
// points are topped up before every frame (a bench-only hero): each battle timed runs its whole length,
// from the first enemy to the end line, and one that ends any other way fails the benchmark.
//  - `BattleFrame/N`: the time of one frame of mission N: 3, 12 (with 9, 11 and 17 the most enemies in
//    the fight and projectiles in the air at once of the shipped missions, and the dearest of those
//    frames) and 19 (the last, with the gunship). A battle won is started again (untimed); the counters
//    give the battles won, the most enemies in the fight and projectiles in the air in one frame.
//  - `WholeMission/N`: a mission from its first frame to the hero passing the end line: its frames, and
//    the mean time of one over every battle timed.
//  - `EmptyFrame`: the floor, a frame of the engine with nothing in its scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "campaign_run.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "enemies/projectiles.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace {

bool g_failed = false;  // a battle was lost: the run ends with an error

struct Run {
    fm::HeadlessBackend backend;
    fm::PreferencesStore prefs;  // in memory
    fm::Engine engine{backend, prefs};
    int mission = 3;

    explicit Run(int n) : mission(n) {
        fm::RegisterScenes(engine);
        fm::bench::OpenMap(engine);
    }
    void StartMission() {
        fm::bench::EquipAsByThen(*GameManager::instance, mission);
        fm::bench::StartMission(engine, mission);
    }
    bool Running() const { return GameManager::instance->isPlay; }
    // The battle that just ended was won: the hero stands past the end line.
    bool Won() const {
        const GameManager& gm = *GameManager::instance;
        const Player* hero = gm.player.get();
        return gm.isStageComplete && hero && hero->isAlive;
    }
    int Projectiles() const {
        int n = 0;
        for (fm::SceneObject* o : engine.AllObjects())
            n += o->GetComponent<EnGrenade>() || o->GetComponent<EnKnife>() || o->GetComponent<EnRocket>();
        return n;
    }
};

void Lost(benchmark::State& state, int mission, long frame) {
    g_failed = true;
    state.SkipWithError(("the hero did not win mission " + std::to_string(mission) + " (frame " +
                         std::to_string(frame) + " of the battle)")
                            .c_str());
}

void BattleFrame(benchmark::State& state) {
    const int mission = static_cast<int>(state.range(0));
    Run run(mission);
    run.StartMission();
    long frames = 0, inBattle = 0, won = 0;
    size_t fighting = 0;
    int projectiles = 0;
    for (auto _ : state) {
        if (!run.Running()) {
            if (!run.Won()) {
                Lost(state, mission, inBattle);
                break;
            }
            ++won;
            run.StartMission();
            inBattle = 0;
        }
        fm::bench::HoldHeroUp();
        const auto t0 = std::chrono::steady_clock::now();
        run.engine.RunFrame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ++frames;
        ++inBattle;
        fighting = std::max(fighting, GameManager::instance->enemiesArr.size());
        if (frames % 4 == 0) projectiles = std::max(projectiles, run.Projectiles());
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["won"] = static_cast<double>(won);
    state.counters["fighting"] = static_cast<double>(fighting);
    state.counters["projectiles"] = projectiles;
}
BENCHMARK(BattleFrame)->Arg(3)->Arg(12)->Arg(19)->UseManualTime()->Unit(benchmark::kMicrosecond);

void WholeMission(benchmark::State& state) {
    const int mission = static_cast<int>(state.range(0));
    Run run(mission);
    long frames = 0, allFrames = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.StartMission();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        long n = 0;
        while (run.Running() && n < 60 * 600) {
            fm::bench::HoldHeroUp();
            run.engine.RunFrame();
            ++n;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames = n;
        allFrames += n;
        if (!run.Won()) {
            Lost(state, mission, n);
            break;
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["us/frame"] = allFrames ? seconds * 1e6 / static_cast<double>(allFrames) : 0;
}
BENCHMARK(WholeMission)->Arg(3)->Arg(12)->Arg(19)->Unit(benchmark::kMillisecond);

void EmptyFrame(benchmark::State& state) {
    fm::HeadlessBackend backend;
    fm::PreferencesStore prefs;
    fm::Engine engine{backend, prefs};
    engine.RegisterScene("Empty", [] {});
    engine.StartIn("Empty");
    for (auto _ : state) engine.RunFrame();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
