// The ending scene's background: its repeating picture scrolls sideways without end.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace fm {
class SpriteRenderer;
}

class End_Back : public fm::Script {
  public:
    fm::Ref<fm::SpriteRenderer> rend;  // its picture must repeat
    fm::Vec2 posVec2;                  // the picture's offset, in picture widths

    void OnFrame() override;
};
