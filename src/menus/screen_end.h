// The ending screen (scene "End"), reached after the last mission is won: a victory line and a thank-you
// line over a scrolling background, and a button back to the map.
#pragma once

#include "platform/object.h"

namespace fm {
class UIText;
}

class GameManager;

class ScreenEnd : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::UIText> victoryTxt;
    fm::Ref<fm::UIText> thanksTxt;

    // The guard: without GameManager the game goes to "Loader" instead.
    void OnCreated() override;
    void OnFirstFrame() override;
    void Quit();
    void Translate();
};
