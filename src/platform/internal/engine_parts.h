// The engine's working parts, for the engine's own components and back ends (src/platform) only: the
// table of scene objects, the components each frame phase walks, and the systems of the phases. Game
// code sees the engine through platform/engine.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input_state.h"
#include "platform/internal/presses.h"
#include "platform/internal/routines.h"
#include "platform/internal/triggers.h"
#include "platform/internal/tweens.h"
#include "platform/object.h"

namespace fm {

class Animator;
class Camera;
class Canvas;
class Renderer;

// A wait's seconds come as a float: 0.1f is 1.5e-9 above 0.1, which would make a wait of six 1/60 s frames
// last seven (a 0.1 s fire loop would fire every seventh frame). Far below any frame's length.
constexpr double kWaitSlack = 1e-5;

struct EngineParts {
    // ---- scene objects: a slot table, so a handle finds its object (or none) in one step. A slot's
    // serial is its object's, 0 while it is free; handles read the serials (detail::g_live).
    std::vector<std::unique_ptr<SceneObject>> slotObjects;
    std::vector<uint64_t> slotSerials;
    std::vector<uint32_t> freeSlots;
    std::vector<SceneObject*> order;  // creation order
    SceneObject* LookUp(ObjectId id) const {
        if (id.serial == 0 || id.index >= slotSerials.size() || slotSerials[id.index] != id.serial)
            return nullptr;
        return slotObjects[id.index].get();
    }
    // A new slot at the end of the table; the handles' view follows the table.
    uint32_t AddSlot() {
        slotObjects.emplace_back();
        slotSerials.push_back(0);
        detail::g_live = {slotSerials.data(), slotSerials.size()};
        return static_cast<uint32_t>(slotSerials.size() - 1);
    }

    // ---- objects made under a builder join the frame when it is done
    std::vector<SceneObject*> pending;
    int buildDepth = 0;
    bool anyDestroyed = false;

    // ---- the components the phases walk, in creation order
    // Scripts for the per-step and the per-frame walks; one whose class has no such call leaves its walk
    // after the first time round (its first-frame call made).
    std::vector<Script*> stepScripts, frameScripts;
    std::vector<Script*> awaitingFirstFrame;  // those not yet given their first-frame call
    std::vector<Camera*> cameras;
    std::vector<Canvas*> canvases;
    std::vector<Animator*> animators;
    std::vector<Renderer*> renderers;  // what the world painter draws
    // Canvases in drawing order: sortOrder, then creation.
    std::vector<Canvas*> CanvasesInOrder() const;

    // ---- the systems of the phases
    InputState input;
    InputEvents events;  // this frame's, from the back end and the queue
    InputEvents queued;  // for the next frame, from automation
    TriggerSystem triggers;
    PressRouter presses;
    RoutineSystem routines;
    TweenSystem tweens;

    // ---- what components call as they change
    void OnComponentAdded(SceneObject& o, Component& c);
    void OnActiveChanged(SceneObject& o);
    // Tells its scripts when its shown state differs from the one they last heard.
    void UpdateShown(SceneObject& o);

    // ---- the engine's own state of objects and components
    static bool IsScript(const Component& c) { return c.isScript_; }
    // In the frame (its builder is done) and shown, as last reported to its scripts: active in the
    // hierarchy without the walk up its parents.
    static bool Shown(const SceneObject& o) { return o.placed_ && o.shownState_; }
    static bool ShownState(const SceneObject& o) { return o.shownState_; }
    static bool Placed(const SceneObject& o) { return o.placed_; }
    // Enabled, on an object in the frame and shown.
    static bool Usable(const Script& s) { return s.enabled && Shown(s.object()); }
    // Its first-frame call, unless it has had it.
    static void FirstFrameIfNeeded(Script& s) {
        if (s.hadFirstFrame_) return;
        s.hadFirstFrame_ = true;
        s.OnFirstFrame();
    }
    static bool HadFirstFrame(const Script& s) { return s.hadFirstFrame_; }
    static bool HasNoStepCall(const Script& s) { return s.noStepCall_; }
    static bool HasNoFrameCall(const Script& s) { return s.noFrameCall_; }
    // The scripts of an object, known by the mark OnComponentAdded set (no dynamic_cast in the hot
    // loops). The list is read afresh at each step: a call may add components.
    template <class F>
    static void EachScript(const SceneObject& o, F&& f, size_t limit = SIZE_MAX) {
        const auto& comps = o.components();
        for (size_t i = 0; i < comps.size() && i < limit; ++i)
            if (comps[i]->isScript_) f(static_cast<Script&>(*comps[i]));
    }
};

// The running engine's parts.
EngineParts& Parts();

// Advances the animators of shown objects by `dt` (animator.cpp).
void AdvanceAnimators(const std::vector<Animator*>& animators, float dt);

}  // namespace fm
