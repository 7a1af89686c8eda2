// The battle's level controller (scenes "Stage_0" to "Stage_19"). For now only its guard: the screen itself
// comes with its own scene.
#pragma once

#include "platform/object.h"

class LevelManager : public fm::Script {
  public:
    void OnCreated() override;
};
