// One frame of a real battle on the headless back end: mission 3 ("Stage_3") as the map starts it, the
// hero fighting his way to the end line on his own. A battle that ends is started again (untimed).
// `BattleFrame` is the time of one frame; `WholeMission` the time of a mission from start to report.
#include <benchmark/benchmark.h>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace {

struct Run {
    fm::HeadlessBackend backend;
    fm::PreferencesStore prefs;  // in memory
    fm::Engine engine{backend, prefs};

    Run() {
        fm::RegisterScenes(engine);
        engine.StartIn("Loader");
        for (int i = 0; i < 600 && engine.sceneName() != "Map"; ++i) engine.RunFrame();
        for (int i = 0; i < 120; ++i) engine.RunFrame();
    }
    // As the map's attack button starts mission 3.
    void StartMission() {
        GameManager& gm = *GameManager::instance;
        gm.curLevel = 3;
        gm.isPlay = true;
        gm.freeExp = gm.max_enemies = gm.cur_enemies = 0;
        gm.camPosX = 0;
        engine.LoadScene("Stage_3");
        engine.RunFrame();
        engine.RunFrame();
    }
    bool Running() const { return GameManager::instance->isPlay; }
};

void BattleFrame(benchmark::State& state) {
    Run run;
    run.StartMission();
    long frames = 0;
    for (auto _ : state) {
        if (!run.Running()) {
            state.PauseTiming();
            run.StartMission();
            state.ResumeTiming();
        }
        run.engine.RunFrame();
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BattleFrame)->Unit(benchmark::kMicrosecond);

void WholeMission(benchmark::State& state) {
    Run run;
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
