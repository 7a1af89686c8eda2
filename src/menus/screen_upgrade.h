// The equipment screen (scene "Ammo"): money buys equipment levels, one row per equipment slot. The
// rows store their prices for the map's marker; each purchase is saved as it is made, and leaving
// saves again.
#pragma once

#include <vector>

#include "platform/object.h"

namespace fm {
class UIText;
}

class GameManager;
class AmmoPanel;

class ScreenUpgrade : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::UIText> moneyNum;                 // money owned
    std::vector<fm::Ref<AmmoPanel>> ammPanelArr;  // the six rows
    bool isQuite = false;                         // the scene is being left: nothing more is bought

    // The guard: without GameManager the game goes to "Loader" instead.
    void OnCreated() override;
    void OnFirstFrame() override;

    // The money and then rows 0 to 5 redrawn; after every purchase.
    void UpdateDAta();
    // The back button: saves the progress and returns to the map, once.
    void Quit();

    // The screen of the scene under way (on the main camera), or null.
    static ScreenUpgrade* Current();
};
