// What the player does: the pointer (mouse or first finger, in screen pixels: origin top left, y down),
// keys by their SDL names ("Escape", "AC Back", "F11", "Return", "A"), and the window's focus.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace fm {

// One pointer event as a back end reports it.
struct PointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Move;
    Vec2 position;
};

// A key going down or up. Repeats of a held key are not reported.
struct KeyEvent {
    std::string key;  // the SDL key name
    bool down = true;
};

// The window lost or gained the input focus, or was minimised (or the app sent to the background).
enum class FocusEvent { Lost, Gained, Minimised };

// Everything a back end read since the last frame.
struct InputEvents {
    std::vector<PointerEvent> pointer;
    std::vector<KeyEvent> keys;
    std::vector<FocusEvent> focus;
    bool quit = false;  // the window was closed
    void Clear() {
        pointer.clear();
        keys.clear();
        focus.clear();
        quit = false;
    }
};

class Input {
  public:
    static Vec2 pointerPosition();
    // The pointer is held down.
    static bool pointerHeld();
    // It went down / was released in this frame.
    static bool pressedThisFrame();
    static bool releasedThisFrame();
    // Released in this frame and not down again: the end of a hold. A finger lifted and put down again
    // in one frame holds on (the press went where it landed).
    static bool letGoThisFrame();
    // Where it went down this frame (the press is dispatched there).
    static Vec2 pressPosition();

    // Keys by name, compared without regard to case. Pressed and released count for the frame in which
    // it happened; a key pressed and released between two frames is both.
    static bool KeyPressed(std::string_view key);
    static bool KeyReleased(std::string_view key);
    static bool KeyHeld(std::string_view key);
    // True once per press: the first script that takes a press handles it, so one Escape does not open
    // a panel and close it again in the same frame. Later calls in the frame return false.
    static bool TakeKeyPress(std::string_view key);

    // The window has the input focus (true until a back end says otherwise).
    static bool focused();
    // It lost the focus, or was minimised, in this frame.
    static bool focusLost();
    // It got the focus back in this frame.
    static bool focusGained();
    // It was minimised (or the app sent to the background) in this frame.
    static bool minimised();
};

}  // namespace fm
