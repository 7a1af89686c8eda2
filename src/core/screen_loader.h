// The loading screen of "Loader": runs the five start-up steps behind a slider, then moves to the map.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"

namespace fm {
class Slider;
}

class GameManager;

class ScreenLoader : public fm::Script {
  public:
    fm::Ref<fm::Slider> slider;  // loading progress 0..1
    GameManager* GM = nullptr;
    float t = 0.1f;  // pause after each step, seconds

    void OnFirstFrame() override;
    fm::Routine load_data();
};
