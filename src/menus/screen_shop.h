// The upgrade screen (scene "Upgrade"): stars buy upgrade levels, one button per slot and level, and a
// details dialog with the buy button. Each purchase is saved as it is made, and leaving saves again.
#pragma once

#include "platform/object.h"

namespace fm {
class UIText;
}

class GameManager;
class DialogUpgrade;

class ScreenShop : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::UIText> starsNum;  // stars owned
    fm::Ref<DialogUpgrade> dialog;
    bool isQuite = false;  // the scene is being left: nothing more is bought or opened

    // The guard: without GameManager the game goes to "Loader" instead.
    void OnCreated() override;
    void OnFirstFrame() override;

    void UpdateStars();
    // The back button: saves the progress and returns to the map, once.
    void Quit();

    // The screen of the scene under way (on the main camera), or null.
    static ScreenShop* Current();
};
