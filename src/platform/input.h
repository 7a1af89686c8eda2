// The pointer: mouse or first finger, in screen pixels (origin top left, y down).
#pragma once

#include <vector>

#include "platform/math.h"

namespace fm {

// One pointer event as a back end reports it.
struct PointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Move;
    Vec2 position;
};

class Input {
  public:
    static Vec2 pointerPosition();
    // The pointer is held down.
    static bool pointerHeld();
    // It went down / was released in this frame.
    static bool pressedThisFrame();
    static bool releasedThisFrame();
    // Where it went down this frame (the press is dispatched there).
    static Vec2 pressPosition();
};

}  // namespace fm
