// The engine: the frame loop, the scene objects of the run and scenes by name. This is what game code
// includes; the engine's working parts are behind it (platform/internal/, for src/platform only).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/input_state.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/profile.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace fm {

struct EngineParts;

// A factory that builds a fresh object tree and returns its root; copying the template calls it.
struct Template {
    std::function<SceneObject&()> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// The clock of the game. During a physics step `time` reads the fixed clock.
class Time {
  public:
    static float time();
    static float deltaTime();
    // Duration of the current frame, unscaled (capped at 0.1 s).
    static float frameDuration();
    static float unscaledTime();
    static float fixedDeltaTime() { return 0.02f; }
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

class Engine {
  public:
    explicit Engine(Backend& backend, PreferencesStore& prefs);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; there is one at a time.
    static Engine& Current();
    static bool Exists();

    // --- scenes
    using SceneBuilder = std::function<void()>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Replaces the current scene at the end of the frame; objects that survive scene loads stay.
    // An unregistered name is reported and changes nothing.
    bool LoadScene(const std::string& name);
    // A load asked for in this frame happens at its end.
    bool IsSceneLoadDue() const { return !loadRequest_.empty(); }
    // Builds the first scene right away (before the first frame).
    bool StartIn(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    std::vector<std::string> SceneNames() const;

    // --- objects
    // A new object; under a builder (scene, template) it joins the frame when the builder is done,
    // otherwise at once.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Copies a template into the scene, at a world position if given.
    SceneObject& Instantiate(const Template& t, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& t, Vec3 position, SceneObject* parent = nullptr);
    // Takes effect at the end of the frame; until then the object still exists.
    void Destroy(SceneObject& o);
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // A shown object of that name (first in creation order), or null.
    SceneObject* FindShown(std::string_view name) const;
    SceneObject* FindByName(std::string_view name) const;
    size_t objectCount() const;
    // How many routines run on the object (tests look).
    int RoutinesOf(const SceneObject& o) const;
    // Every live object, in creation order (roots and children).
    std::vector<SceneObject*> AllObjects() const;
    // Runs `build` as one builder: the objects it makes get their first calls when it is done.
    void Build(const std::function<void()>& build);

    // --- the frame
    void RunFrame();
    // Runs until quit or `maxFrames` frames (0: no limit); saves the preferences at the end.
    void Run(uint64_t maxFrames = 0);
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Called at the start of every frame, after the back end's events are read (automation drives
    // input through it).
    std::function<void()> onFrameStart;
    // How long each phase of the last frames took, while profiling is on (it is off at first: reading
    // the clock between the phases costs a headless frame of a few microseconds a tenth of its time).
    const FrameProfile& profile() const { return profile_; }
    void SetProfiling(bool on) { profiling_ = on; }
    bool profiling() const { return profiling_; }

    Backend& backend() { return backend_; }
    PreferencesStore& prefs() { return prefs_; }
    // Events for the next frame, as a back end would report them.
    void QueuePointer(PointerEvent e);
    void QueueKey(KeyEvent e);
    void QueueFocus(FocusEvent e);
    // The player's input as this frame sees it (Input reads the same).
    const InputState& input() const;

    struct TimeState {
        double time = 0, fixedTime = 0, unscaled = 0;
        float deltaTime = 0, frameDuration = 0, timeScale = 1;
        bool inStep = false;
        uint64_t frame = 0;
    };
    const TimeState& clock() const { return time_; }

    // The working parts, for the engine's own components (platform/internal/engine_parts.h).
    EngineParts& parts() { return *parts_; }

  private:
    // The phases of a frame, in order.
    void ReadInput();
    void AdvanceTime();
    void RunFirstFrameCalls();
    void RunPhysicsSteps();
    void DispatchPresses();
    void RunFrameCalls();
    void ResumeRoutines();
    void AdvanceTweensAndAnimators();
    void Render();
    void EndFrame();
    // Runs the next phase and keeps how long it took.
    void Timed(void (Engine::*phase)());

    // Every script that may take a call now, in creation order, over the list as it was when the walk
    // began; each gets its first-frame call before `call` if it has not had it. A script that `lacks` the
    // call (its class has none, as the call itself found) leaves the list.
    template <class F, class Lacks>
    void EachUsableScript(std::vector<Script*>& scripts, F&& call, Lacks&& lacks);
    void Sweep();
    void DoLoad(const std::string& name);
    void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    friend class Time;

    Backend& backend_;
    PreferencesStore& prefs_;
    std::unique_ptr<EngineParts> parts_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string loadRequest_;
    TimeState time_;
    FrameProfile profile_;
    bool profiling_ = false;
    FrameTimes times_;                           // of the frame being run
    size_t phase_ = 0;                           // the phase being run, in FramePhase order
    std::chrono::steady_clock::time_point lap_;  // when the phase being run began
    bool quit_ = false;
};

// Short forms for scripts.
inline SceneObject& Instantiate(const Template& t, SceneObject* parent = nullptr) {
    return Engine::Current().Instantiate(t, parent);
}
inline SceneObject& Instantiate(const Template& t, Vec3 position, SceneObject* parent = nullptr) {
    return Engine::Current().Instantiate(t, position, parent);
}
inline void Destroy(SceneObject& o) {
    Engine::Current().Destroy(o);
}
inline SceneObject* FindWithTag(std::string_view tag) {
    return Engine::Current().FindWithTag(tag);
}
inline bool LoadScene(const std::string& name) {
    return Engine::Current().LoadScene(name);
}
inline PreferencesStore& Prefs() {
    return Engine::Current().prefs();
}

}  // namespace fm
