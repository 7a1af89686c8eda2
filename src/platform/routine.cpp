/*
 * Owns the running routines, one heap slot each, and resumes those whose wait is over. Start runs
 * a routine up to its first wait at once; after that Resume, meant to be called per frame, carries
 * it on. Stopping only marks a slot and frees its coroutine, while DropStopped erases slots at the
 * end of Resume, so the loops here keep their places.
 */
#include "platform/routine.h"

#include <algorithm>

#include "platform/internal/engine_parts.h"
#include "platform/internal/routines.h"
#include "platform/report.h"

namespace fm {

// No routine may be running here, as only a suspended coroutine can be destroyed.
void RoutineSystem::Clear() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
}

void RoutineSystem::Start(SceneObject& o, std::string name, Routine r) {
    if (!EngineParts::Shown(o)) {
        Report("routine " + Quoted(name), "not started: " + Quoted(o.name) + " is hidden");
        return;
    }
    auto slot = std::make_unique<Slot>();
    slot->owner = o.id();
    slot->name = std::move(name);
    slot->handle = r.Release();
    if (!slot->handle) return;
    Slot& ref = *slot;
    // The slot lives on the heap, so `ref` stays valid if the routine starts others and the vector
    // grows.
    routines_.push_back(std::move(slot));
    ResumeOne(ref);
}

void RoutineSystem::Free(Slot& r) {
    r.stopped = true;
    if (r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void RoutineSystem::ResumeOne(Slot& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    // A finished coroutine stays suspended at its end, so its frame must be destroyed here.
    if (r.stopped || r.handle.done()) Free(r);
}

void RoutineSystem::Stop(const SceneObject& o, std::string_view name) {
    for (auto& r : routines_)
        if (!r->stopped && r->owner == o.id() && r->name == name) {
            r->stopped = true;
            if (!r->running) Free(*r);  // one that stops itself is freed when it next suspends
        }
}

void RoutineSystem::StopAll(const SceneObject& o) {
    for (auto& r : routines_)
        if (!r->stopped && r->owner == o.id()) {
            r->stopped = true;
            if (!r->running) Free(*r);
        }
}

int RoutineSystem::CountOf(const SceneObject& o) const {
    int n = 0;
    for (auto& r : routines_)
        if (!r->stopped && r->owner == o.id()) ++n;
    return n;
}

void RoutineSystem::Resume(uint64_t frame, double time) {
    const EngineParts& parts = Parts();
    const size_t n = routines_.size();  // routines started by these resumes wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Slot& r = *routines_[i];
        if (r.stopped || r.running) continue;
        // Owners are kept by id, so a slot never holds a pointer to a destroyed object.
        SceneObject* o = parts.LookUp(r.owner);
        if (!o || !EngineParts::ShownState(*o)) {
            Free(r);
            continue;
        }
        const auto& p = r.handle.promise();
        // Wait(1.0f) begun in frame 10 at time 2.0 is due at 3.0, give or take the slack; even
        // Wait(0) passes to a later frame.
        if (frame > p.suspendedFrame && time + kWaitSlack >= p.resumeAt) ResumeOne(r);
    }
    DropStopped();
}

void RoutineSystem::DropStopped() {
    // A slot still running is kept, because ResumeOne uses it after the coroutine returns.
    std::erase_if(routines_, [](auto& r) { return r->stopped && !r->running; });
}

}  // namespace fm
