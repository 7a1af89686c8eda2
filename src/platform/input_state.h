// The engine's record of the player's input: the back end's events of each frame applied in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace fm {

class InputState {
  public:
    struct Pointer {
        Vec2 position, pressPosition;
        bool held = false, pressed = false, released = false;
        // This frame's goings down and releases, in the order they happened, each where it happened: one
        // frame may hold the release of one button and the press of the next (a quick double tap).
        struct Step {
            bool down = false;
            Vec2 position;
        };
        std::vector<Step> steps;
    };

    // Starts a frame: what happened in the last one is over.
    void BeginFrame();
    void Apply(const InputEvents& events);

    const Pointer& pointer() const { return pointer_; }

    bool KeyPressed(std::string_view key) const;
    bool KeyReleased(std::string_view key) const;
    bool KeyHeld(std::string_view key) const;
    bool TakeKeyPress(std::string_view key);

    bool focused() const { return focused_; }
    bool focusLost() const { return focusLost_; }
    bool focusGained() const { return focusGained_; }
    bool minimised() const { return minimised_; }

  private:
    struct Press {
        std::string key;
        bool taken = false;
    };
    Pointer pointer_;
    std::vector<std::string> held_;
    std::vector<Press> pressed_;
    std::vector<std::string> released_;
    bool focused_ = true;
    bool focusLost_ = false, focusGained_ = false, minimised_ = false;
};

}  // namespace fm
