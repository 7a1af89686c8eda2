// The mission map (scene "Map"). For now only its guard: the screen itself comes with its own scene.
#pragma once

#include "platform/object.h"

class ScreenMap : public fm::Script {
  public:
    void OnCreated() override;
};
