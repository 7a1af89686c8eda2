// The reset panel: asks before putting the progress back to a new game, then reloads the map.
#pragma once

#include "platform/object.h"

namespace fm {
class UIText;
}

class GameManager;

class ScreenReset : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::UIText> attantionTxt;  // title
    fm::Ref<fm::UIText> textTxt;       // the question
    fm::Ref<fm::UIText> yesTxt;
    fm::Ref<fm::UIText> noTxt;

    // Prepares the panel; the settings panel shows it.
    void Init();
    // New-game progress (volumes kept), saved at once; then the map again.
    void Touch_Yes();
    void Touch_No();
    void Close();
    void Translate();
};
