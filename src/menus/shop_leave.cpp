#include "menus/shop_leave.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"

void LeaveShop(GameManager* GM, bool& isQuite) {
    if (isQuite || !GM) return;
    isQuite = true;
    Click();
    GM->SaveData();
    GM->TransitionToScene("Map", 0.2f);
}
