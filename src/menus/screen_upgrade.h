// The equipment screen (scene "Ammo"). For now only its guard: the screen itself comes with its own scene.
#pragma once

#include "platform/object.h"

class ScreenUpgrade : public fm::Script {
  public:
    void OnCreated() override;
};
