// Frames of real battles on the headless back end, as the map starts them, the hero fighting his way to
// the end line on his own. A battle that ends is started again (untimed).
//  - `BattleFrame/N`: the time of one frame of mission N: 3, 12 (with 9, 11 and 17 the most enemies in
//    the fight and projectiles in the air at once of the shipped missions, and the dearest of those
//    frames) and 19 (the last, with the gunship). The hero carries
//    the equipment a player has by then, so that the battle runs its whole length; the counters give
//    the most enemies in the fight and projectiles in the air in one frame.
//  - `WholeMission`: a mission from start to report, mission 3.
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

struct Run {
    fm::HeadlessBackend backend;
    fm::PreferencesStore prefs;  // in memory
    fm::Engine engine{backend, prefs};
    int mission = 3;

    explicit Run(int n) : mission(n) {
        fm::RegisterScenes(engine);
        engine.StartIn("Loader");
        for (int i = 0; i < 600 && engine.sceneName() != "Map"; ++i) engine.RunFrame();
        for (int i = 0; i < 120; ++i) engine.RunFrame();
    }
    void StartMission() {
        fm::bench::StartMission(engine, mission);
        engine.RunFrame();
        engine.RunFrame();
    }
    bool Running() const { return GameManager::instance->isPlay; }
    int Projectiles() const {
        int n = 0;
        for (fm::SceneObject* o : engine.AllObjects())
            n += o->GetComponent<EnGrenade>() || o->GetComponent<EnKnife>() || o->GetComponent<EnRocket>();
        return n;
    }
};

void BattleFrame(benchmark::State& state) {
    Run run(static_cast<int>(state.range(0)));
    run.StartMission();
    long frames = 0;
    size_t fighting = 0;
    int projectiles = 0;
    for (auto _ : state) {
        if (!run.Running()) run.StartMission();
        const auto t0 = std::chrono::steady_clock::now();
        run.engine.RunFrame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ++frames;
        fighting = std::max(fighting, GameManager::instance->enemiesArr.size());
        if (frames % 4 == 0) projectiles = std::max(projectiles, run.Projectiles());
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["fighting"] = static_cast<double>(fighting);
    state.counters["projectiles"] = projectiles;
}
BENCHMARK(BattleFrame)->Arg(3)->Arg(12)->Arg(19)->UseManualTime()->Unit(benchmark::kMicrosecond);

void WholeMission(benchmark::State& state) {
    Run run(3);
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.StartMission();
        state.ResumeTiming();
        long n = 0;
        while (run.Running() && n < 60 * 600) {
            run.engine.RunFrame();
            ++n;
        }
        frames = n;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["won"] = GameManager::instance->isStageComplete ? 1 : 0;
}
BENCHMARK(WholeMission)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
