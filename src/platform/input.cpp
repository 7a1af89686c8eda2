/*
 * Folds the raw events of a frame into one record that scripts query. BeginFrame drops what holds
 * for a single frame, and Apply then adds the new events, while the held pointer, held keys and
 * focus carry over. The static Input functions go to the running engine's record, so they need an
 * engine; of these, only TakeKeyPress changes it.
 */
#include "platform/input.h"

#include <algorithm>
#include <cctype>

#include "platform/engine.h"
#include "platform/input_state.h"
#include "platform/internal/engine_parts.h"

namespace fm {

namespace {
bool SameKey(std::string_view a, std::string_view b) {
    // Equal sizes are checked first, since std::equal reads as many characters of b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
bool Holds(const std::vector<std::string>& keys, std::string_view key) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameKey(k, key); });
}
const InputState& State() {
    return Engine::Current().input();
}
}  // namespace

// ---- the record

void InputState::BeginFrame() {
    pointer_.pressed = pointer_.released = false;
    pointer_.steps.clear();
    pressed_.clear();
    released_.clear();
    focusLost_ = focusGained_ = minimised_ = false;
}

void InputState::Apply(const InputEvents& events) {
    for (const auto& e : events.pointer) {
        pointer_.position = e.position;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                pointer_.held = true;
                pointer_.pressed = true;
                pointer_.pressPosition = e.position;
                // The flags lose the order of events, but steps keeps it: down, up, down in one
                // frame gives three steps, with pressed, released and held all true.
                pointer_.steps.push_back({true, e.position});
                break;
            case PointerEvent::Kind::Up:
                // An Up without a held press makes no release and no step; it only moves the
                // pointer.
                if (pointer_.held) {
                    pointer_.released = true;
                    pointer_.steps.push_back({false, e.position});
                }
                pointer_.held = false;
                break;
            case PointerEvent::Kind::Move:
                break;
        }
    }
    for (const auto& k : events.keys) {
        if (k.down) {
            // A repeated down adds no second entry to held_, yet it still counts as a new press
            // below.
            if (!Holds(held_, k.key)) held_.push_back(k.key);
            pressed_.push_back({k.key});
        } else if (Holds(held_, k.key)) {
            std::erase_if(held_, [&](const std::string& h) { return SameKey(h, k.key); });
            released_.push_back(k.key);
        }
    }
    // Focus is handled after the keys, so a key that goes down in the batch that loses the focus
    // ends up pressed and released, but not held.
    for (FocusEvent f : events.focus) {
        switch (f) {
            case FocusEvent::Minimised:
                minimised_ = true;
                [[fallthrough]];
            case FocusEvent::Lost:
                // Only a change sets the flag: a second Lost while unfocused reports nothing,
                // while Lost and then Gained in one batch sets both flags and ends focused.
                if (focused_) focusLost_ = true;
                focused_ = false;
                break;
            case FocusEvent::Gained:
                if (!focused_) focusGained_ = true;
                focused_ = true;
                break;
        }
    }
    // Keys held while the focus went elsewhere come up where the game cannot see them.
    if (!focused_ && !held_.empty()) {
        released_.insert(released_.end(), held_.begin(), held_.end());
        held_.clear();
    }
}

bool InputState::KeyPressed(std::string_view key) const {
    return std::any_of(pressed_.begin(), pressed_.end(), [&](const Press& p) { return SameKey(p.key, key); });
}

bool InputState::KeyReleased(std::string_view key) const {
    return Holds(released_, key);
}

bool InputState::KeyHeld(std::string_view key) const {
    return Holds(held_, key);
}

// Hands out each press once, by marking the first one not yet taken: two presses of a key in a
// frame satisfy two calls, and a third gets false. KeyPressed ignores the mark and stays true.
bool InputState::TakeKeyPress(std::string_view key) {
    for (auto& p : pressed_)
        if (!p.taken && SameKey(p.key, key)) {
            p.taken = true;
            return true;
        }
    return false;
}

// ---- what scripts read

Vec2 Input::pointerPosition() {
    return State().pointer().position;
}
bool Input::pointerHeld() {
    return State().pointer().held;
}
bool Input::pressedThisFrame() {
    return State().pointer().pressed;
}
bool Input::releasedThisFrame() {
    return State().pointer().released;
}
bool Input::letGoThisFrame() {
    // False when the pointer went up and down again within the frame, since it is held once more
    // at the end.
    return State().pointer().released && !State().pointer().held;
}
Vec2 Input::pressPosition() {
    return State().pointer().pressPosition;
}
bool Input::KeyPressed(std::string_view key) {
    return State().KeyPressed(key);
}
bool Input::KeyReleased(std::string_view key) {
    return State().KeyReleased(key);
}
bool Input::KeyHeld(std::string_view key) {
    return State().KeyHeld(key);
}
bool Input::TakeKeyPress(std::string_view key) {
    // Uses the engine's parts because State() is const and taking a press marks it.
    return Parts().input.TakeKeyPress(key);
}
bool Input::focused() {
    return State().focused();
}
bool Input::focusLost() {
    return State().focusLost();
}
bool Input::focusGained() {
    return State().focusGained();
}
bool Input::minimised() {
    return State().minimised();
}

}  // namespace fm
