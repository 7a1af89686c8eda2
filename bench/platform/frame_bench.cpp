// One frame of a busy scene on the headless back end: 1,000 scene objects, each with a per-frame and a
// per-step script, 200 of them carrying trigger areas that sway in and out of each other.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/trigger.h"

namespace fm {
namespace {

class Drift : public Script {  // per frame: sways about its home
  public:
    float home = 0, phase = 0;
    void OnFrame() override {
        Vec3 p = object().localPosition();
        p.x = home + 0.3f * std::sin(Time::time() * 2.0f + phase);
        object().SetLocalPosition(p);
    }
};

long g_contacts = 0;  // trigger calls, to report how busy the areas are
long g_steps = 0;

class Bob : public Script {  // per step: bobs about its home under a pull towards it
  public:
    float home = 0, velocity = 0;
    void OnStep() override {
        ++g_steps;
        Vec3 p = object().localPosition();
        velocity += (p.y > home ? -9.8f : 9.8f) * Time::deltaTime();
        p.y += velocity * Time::deltaTime();
        object().SetLocalPosition(p);
    }
    void OnTriggerEnter(TriggerArea&) override { ++g_contacts; }
    void OnTriggerStay(TriggerArea&) override { ++g_contacts; }
};

class Frame : public HeadlessBackend {
  public:
    double seconds = 1.0 / 60.0;
    double FrameSeconds() override { return seconds; }
};

struct BusyScene {
    Frame backend;
    PreferencesStore prefs;
    Engine engine{backend, prefs};
    BusyScene(double frameSeconds, float spacing) {
        backend.seconds = frameSeconds;
        engine.RegisterScene("Busy", [spacing] {
            Engine& e = Engine::Current();
            for (int i = 0; i < 1000; ++i) {
                SceneObject& o = e.CreateObject("Unit" + std::to_string(i));
                // Every fifth one carries an area, on a grid of 20 x 10 cells: swaying, a unit and a bit
                // across; 1.5 units apart neighbours in a row touch now and then, 0.75 apart they crowd.
                const bool area = i % 5 == 0;
                const int cell = area ? i / 5 : i;
                const float x = static_cast<float>(cell % 20) * (area ? spacing : 1.5f);
                const float y =
                    static_cast<float>(cell / 20) * (area ? spacing : 1.5f) + (area ? 0.0f : 40.0f);
                o.SetPosition({x, y, 0});
                auto& d = o.AddComponent<Drift>();
                d.home = x;
                d.phase = static_cast<float>(i) * 0.37f;
                auto& b = o.AddComponent<Bob>();
                b.home = y;
                b.velocity = static_cast<float>(i % 7 - 3) * 0.5f;
                if (area && i % 10 == 0)
                    o.AddComponent<BoxArea>().size = {1.2f, 1.0f};
                else if (area)
                    o.AddComponent<CircleArea>().radius = 0.6f;
            }
        });
        engine.SetProfiling(true);
        engine.StartIn("Busy");
        for (int i = 0; i < 120; ++i) engine.RunFrame();  // past the first calls, into the steady state
    }
};

void Run(benchmark::State& state, double frameSeconds, float spacing = 1.5f) {
    BusyScene scene(frameSeconds, spacing);
    g_contacts = g_steps = 0;
    for (auto _ : state) scene.engine.RunFrame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["steps/frame"] = static_cast<double>(g_steps) / 1000.0 / frames;
    state.counters["trigger calls/frame"] = static_cast<double>(g_contacts) / frames;
    // Where the time of the last frames went, in microseconds, from the engine's own profile.
    const FrameTimes mean = scene.engine.profile().Mean();
    state.counters["us steps"] = mean.of(FramePhase::PhysicsSteps) * 1e6;
    state.counters["us triggers"] = mean.triggerSeconds * 1e6;
    state.counters["us frame calls"] = mean.of(FramePhase::FrameCalls) * 1e6;
    state.counters["us end of frame"] = mean.of(FramePhase::EndOfFrame) * 1e6;
}

// At 60 frames a second: five steps every six frames, as the game runs.
void BM_BusyFrame(benchmark::State& state) {
    Run(state, 1.0 / 60.0);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

// Every frame one physics step with trigger detection: the dearer frames of the two.
void BM_BusyFrameWithStep(benchmark::State& state) {
    Run(state, 0.02);
}
BENCHMARK(BM_BusyFrameWithStep)->Unit(benchmark::kMicrosecond);

// The same with the areas crowded together: each overlaps several others all the time.
void BM_CrowdedFrameWithStep(benchmark::State& state) {
    Run(state, 0.02, 0.75f);
}
BENCHMARK(BM_CrowdedFrameWithStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fm

BENCHMARK_MAIN();
