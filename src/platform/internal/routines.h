// The engine's routines: started by name on a scene object, resumed after the per-frame calls.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace fm {

class RoutineSystem {
  public:
    RoutineSystem() = default;
    RoutineSystem(const RoutineSystem&) = delete;
    RoutineSystem& operator=(const RoutineSystem&) = delete;
    ~RoutineSystem() { Clear(); }
    // Ends every routine and frees its coroutine frame.
    void Clear();

    // Runs it at once up to its first wait; a routine of a hidden object is reported and not started.
    void Start(SceneObject& o, std::string name, Routine r);
    void Stop(const SceneObject& o, std::string_view name);
    void StopAll(const SceneObject& o);
    int CountOf(const SceneObject& o) const;
    // Resumes those whose wait is over at `time` in `frame`; ends those whose object is gone or hidden.
    void Resume(uint64_t frame, double time);
    // Lets go of the slots of stopped routines (at the sweep).
    void DropStopped();

  private:
    struct Slot {
        ObjectId owner;
        std::string name;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    void ResumeOne(Slot& r);
    static void Free(Slot& r);

    std::vector<std::unique_ptr<Slot>> routines_;
};

}  // namespace fm
