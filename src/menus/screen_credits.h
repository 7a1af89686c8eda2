// The credits panel: the author, and the rate, more-games and privacy-policy buttons.
#pragma once

#include "platform/object.h"

namespace fm {
class UIText;
}

class GameManager;

class ScreenCredits : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::UIText> gameTxt;     // the author line
    fm::Ref<fm::UIText> privateTxt;  // captions of the three buttons
    fm::Ref<fm::UIText> rateTxt;
    fm::Ref<fm::UIText> moreTxt;

    // Opens the panel over everything beside it.
    void Init();
    void Close();
    // Only the click: there is no store page to open.
    void Open_Rate();
    void Open_More();
    // Opens the privacy-policy address of the application's settings.
    void Open_private();
    void Translate();
};
