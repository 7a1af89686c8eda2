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

    // Shows the panel with `txt`.
    void ShowInfo(std::string txt);
    // Bound to the panel's close control: the click, then hides the panel.
    void Close();
};
