// The pop-up message panel. It lives beside GameManager for the whole run and shows over any scene.
#pragma once

#include <string>

#include "platform/object.h"

namespace fm {
class UIText;
}

class ScreenInfo : public fm::Script {
  public:
    fm::Ref<fm::UIText> myTxt;  // the message

    // Messages longer than this many characters are set at 0.7 of the text's own size, so that they
    // stay on the panel (a damaged mission file's problem names the file and the place in it).
    static constexpr size_t kLongMessage = 80;

    // Shows the panel with `txt`.
    void ShowInfo(std::string txt);
    // Bound to the panel's close control: the click, then hides the panel.
    void Close();

  private:
    float fontSize_ = 0;  // the text's own size, taken at the first message
};
