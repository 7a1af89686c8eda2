// Esc on a desktop and the back key of an Android phone: the player's "back". It goes, like a press, to
// the topmost thing on the screen: the open panel or dialog closes, the battle pauses, the pause panel
// continues, the report takes it as its tap, the tutorial closes, a shown advert closes. A full-screen
// picture that keeps presses from what lies behind it keeps the key from it too, unless the picture
// belongs to something that takes the key (a panel's dimmer): the black image of a scene transition
// holds it back.
//
//   TakeBack(panelRoot, settings, &ScreenSettings::Close);
#pragma once

#include <functional>

#include "platform/object.h"

namespace fm {
class SceneObject;
}

// Marks a UI object that takes the back key while it is shown.
class BackAction : public fm::Component {
  public:
    std::function<void()> action;
};

// Runs `operation` of `script` when the back key reaches `o` (nothing once the script is gone).
template <class S>
BackAction& TakeBack(fm::SceneObject& o, S& script, void (S::*operation)()) {
    fm::Ref<S> ref(script);
    auto& b = o.AddComponent<BackAction>();
    b.action = [ref, operation] {
        if (ref) (ref.get()->*operation)();
    };
    return b;
}

// Watches the keys every frame and hands the back key on. One lives beside GameManager for the run.
class BackKey : public fm::Script {
  public:
    void OnFrame() override;
    // What the back key would reach now: the topmost shown object that takes it, or null when nothing
    // does or something in front keeps it away.
    static BackAction* Target();
    // Hands the key to Target(); false when nothing took it.
    static bool Press();
};
