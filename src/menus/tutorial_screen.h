// The tutorial panel of the first mission: it stops the battle a few seconds in, shows an animated
// explanation of a special attack under a title, and resumes the battle when closed.
#pragma once

#include "platform/object.h"

namespace fm {
class Animator;
class UIText;
}  // namespace fm

class TutorialScreen : public fm::Script {
  public:
    fm::Ref<fm::Animator> animator;  // the explanation; driven by frames, as game time stands still
    fm::Ref<fm::UIText> nameTxt;     // the title
    fm::Ref<fm::UIText> captionTxt;  // under the clip: what it shows, in words

    // Called by the level controller's tutorial routine, by the name "Open" (the battle is below the
    // menus).
    TutorialScreen();
    void Open();
    void Close();
    void Translate();
    void OnFrame() override;
};
