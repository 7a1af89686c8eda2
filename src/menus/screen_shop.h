// The upgrade screen (scene "Upgrade"). For now only its guard: the screen itself comes with its own scene.
#pragma once

#include "platform/object.h"

class ScreenShop : public fm::Script {
  public:
    void OnCreated() override;
};
