#include "platform/input.h"

#include "platform/engine.h"

namespace fm {

Vec2 Input::pointerPosition() {
    return Engine::Current().pointer().position;
}
bool Input::pointerHeld() {
    return Engine::Current().pointer().held;
}
bool Input::pressedThisFrame() {
    return Engine::Current().pointer().pressed;
}
bool Input::releasedThisFrame() {
    return Engine::Current().pointer().released;
}
Vec2 Input::pressPosition() {
    return Engine::Current().pointer().pressPosition;
}

}  // namespace fm
