// Where a pointer going down lands (UI first, then world trigger areas), and the controls it holds.
#pragma once

#include <vector>

#include "platform/input_state.h"
#include "platform/object.h"

namespace fm {

class Button;
class Slider;
struct EngineParts;

class PressRouter {
  public:
    // One frame's presses, in a window `screen` pixels in size.
    void Dispatch(const InputState::Pointer& pointer, Vec2 screen, const EngineParts& parts);
    // After the sweep: a held control that went is held no more.
    void ForgetGone();

  private:
    SceneObject* UITarget(Vec2 pixel, Button** button, Slider** slider) const;
    SceneObject* Under(Vec2 pixel) const;  // the UI target at a pixel, whatever it is
    void GoDown(Vec2 pixel);               // routes a press
    void LetGo(Vec2 pixel);                // releases what is held, clicking a button it is still over
    void DragSlider(Slider& s, Vec2 pixel) const;

    Vec2 screen_;
    const EngineParts* parts_ = nullptr;
    Ref<SceneObject> heldButton_;
    Ref<SceneObject> heldSlider_;
};

}  // namespace fm
