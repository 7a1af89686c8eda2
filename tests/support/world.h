// A running engine on a back end for scene tests: build a scene, drive frames, look at the state.
#pragma once

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"

namespace fm {

template <class B = HeadlessBackend>
struct BasicWorld {
    B backend;
    PreferencesStore prefs;
    Engine engine{backend, prefs};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
};
using World = BasicWorld<>;

}  // namespace fm
