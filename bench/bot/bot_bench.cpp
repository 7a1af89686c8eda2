// The bot plays the whole campaign from a new game on the headless back end (seed 1, no adverts), as one
// run of `--simulate` does: `Campaign` is the time of the run, with its frames, frames per second and the
// battles it fought. `CampaignFrame` is the mean time of one of its frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "bot/autoplay.h"
#include "content/scenes.h"
#include "core/game_manager.h"
#include "platform/adverts.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"

namespace {

struct Played {
    uint64_t frames = 0;
    size_t battles = 0;
    int reached = 0;  // curLevel at the end
};

Played PlayCampaign() {
    fm::Random::Seed(1);
    fm::HeadlessBackend backend;
    fm::PreferencesStore prefs;  // in memory: a new game
    fm::Engine engine{backend, prefs};
    fm::RegisterScenes(engine);
    fm::SetAdverts(std::make_unique<fm::OfflineAdverts>());
    fm::Autoplay bot;
    engine.StartIn("Loader");
    bot.Attach(engine);
    engine.Run(60ull * 60 * 60 * 4);  // four hours of frames at most
    return {engine.clock().frame, bot.attempts().size(),
            GameManager::instance ? GameManager::instance->curLevel : 0};
}

void Campaign(benchmark::State& state) {
    Played p;
    for (auto _ : state) p = PlayCampaign();
    state.counters["frames"] = static_cast<double>(p.frames);
    state.counters["battles"] = static_cast<double>(p.battles);
    state.counters["curLevel"] = p.reached;
    state.counters["fps"] = benchmark::Counter(
        static_cast<double>(p.frames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Campaign)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
