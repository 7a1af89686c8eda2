// The rule of a script that is its class's single instance: the first object of the class that is
// created becomes its static `instance` and survives scene loads; a later one destroys its own scene
// object when it is created, so the first one and all its state stay in force.
#pragma once

#include "platform/engine.h"

namespace fm {

// Call from OnCreated. True for the object that is (now) the instance.
template <class T>
bool ClaimInstance(T& self) {
    if (!T::instance) {
        T::instance = &self;
        self.object().SurviveSceneLoads();
    } else if (T::instance != &self) {
        Destroy(self.object());
    }
    return T::instance == &self;
}

// Call from the destructor: the instance is gone with its object.
template <class T>
void ReleaseInstance(T& self) {
    if (T::instance == &self) T::instance = nullptr;
}

}  // namespace fm
