// The ending screen after the last mission (scene "End"). For now only its guard: the screen itself comes
// with its own scene.
#pragma once

#include "platform/object.h"

class ScreenEnd : public fm::Script {
  public:
    void OnCreated() override;
};
