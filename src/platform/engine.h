// The engine: the frame loop, the scene objects of the run, scenes by name, routines and tweens.
#pragma once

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
#include "platform/routine.h"
#include "platform/tween.h"

namespace fm {

class TriggerArea;
class Button;
class Slider;
class Camera;
class Canvas;
class Animator;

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
    // Called at the start of every frame, after input (automation drives input through it).
    std::function<void()> onFrameStart;

    Backend& backend() { return backend_; }
    PreferencesStore& prefs() { return prefs_; }
    // Events for the next frame, as a back end would report them.
    void QueuePointer(PointerEvent e) { queued_.pointer.push_back(e); }
    void QueueKey(KeyEvent e) { queued_.keys.push_back(std::move(e)); }
    void QueueFocus(FocusEvent e) { queued_.focus.push_back(e); }

    // --- internals used by the engine's own components
    void StartRoutine(SceneObject& o, std::string name, Routine r);
    void StopRoutine(SceneObject& o, std::string_view name);
    void StopRoutines(SceneObject& o);
    int RoutinesOf(const SceneObject& o) const;
    Tween& AddTween(std::unique_ptr<Tween> t);
    void ClearTweens();
    int tweenCount() const { return static_cast<int>(tweens_.size()); }
    void CancelTweens(ObjectId id);
    const std::vector<TriggerArea*>& areas() const { return areas_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Canvases in drawing order: sortOrder, then creation.
    std::vector<Canvas*> canvases() const;
    const std::vector<Animator*>& animators() const { return animators_; }
    void OnComponentAdded(SceneObject& o, Component& c);
    void OnActiveChanged(SceneObject& o);
    SceneObject* LookUp(ObjectId id) const;
    double waitClock() const;

    struct TimeState {
        double time = 0, fixedTime = 0, unscaled = 0;
        float deltaTime = 0, frameDuration = 0, timeScale = 1;
        bool inStep = false;
        uint64_t frame = 0;
    };
    const TimeState& clock() const { return time_; }
    void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }

    const InputState::Pointer& pointer() const { return input_.pointer(); }
    InputState& input() { return input_; }
    const InputState& input() const { return input_; }

  private:
    struct Slot {
        std::unique_ptr<SceneObject> object;
        uint64_t serial = 0;
    };
    struct RoutineSlot {
        ObjectId owner;
        std::string name;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };

    void ReadInput();
    void AdvanceTime();
    void RunFirstFrameCalls();
    void RunPhysicsSteps();
    void DetectTriggers();
    void DispatchPresses();
    void RunFrameCalls();
    void ResumeRoutines();
    void AdvanceTweensAndAnimators();
    void EndFrame();

    void Place(SceneObject& o);
    void UpdateShown(SceneObject& o);
    void Sweep();
    void DoLoad(const std::string& name);
    bool Usable(const Script* s) const;
    template <class F>
    static void EachScript(const SceneObject& o, F&& f, size_t limit = SIZE_MAX);
    void FirstFrameIfNeeded(Script& s);
    void ResumeOne(RoutineSlot& r);
    void FreeRoutine(RoutineSlot& r);
    SceneObject* UITarget(Vec2 screen, Button** button, Slider** slider);
    void DragSlider(Slider& s, Vec2 screen);

    Backend& backend_;
    PreferencesStore& prefs_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<SceneObject*> order_;          // creation order
    std::vector<Script*> scripts_;             // creation order
    std::vector<Script*> awaitingFirstFrame_;  // creation order; those not yet given their first-frame call
    std::vector<TriggerArea*> areas_;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
    std::vector<Animator*> animators_;
    uint64_t areaSeq_ = 0;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<SceneObject*> pending_;  // built, not yet placed
    int buildDepth_ = 0;
    bool anyDestroyed_ = false;
    bool componentsRemoved_ = false;

    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string loadRequest_;

    TimeState time_;
    InputState input_;
    InputEvents queued_;
    InputEvents events_;
    Ref<SceneObject> heldButton_;
    Ref<SceneObject> heldSlider_;
    // Overlapping pairs of the last step, by object serials of the two areas' objects.
    struct Pair {
        uint64_t a, b;  // area registration numbers, a < b
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const = default;
    };
    std::vector<Pair> overlaps_;
    // Trigger detection's working lists, kept between steps so that a step allocates nothing.
    struct SweepBox {
        TriggerArea* area;
        Vec2 min, max;
        Vec2 center;  // circles
        float radius;
        uint32_t rank;  // place in registration order among this step's areas
    };
    struct Hit {
        Pair key;
        TriggerArea* a;
        TriggerArea* b;
    };
    std::vector<SweepBox> sweep_;
    std::vector<TriggerArea*> byRank_;
    std::vector<uint64_t> hitRanks_;
    std::vector<Hit> hits_;
    std::vector<Pair> stepOverlaps_;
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
