#include "menus/btn_upgrade.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/icons.h"
#include "menus/dialog_upgrade.h"
#include "menus/screen_shop.h"
#include "platform/ui.h"

void BtnUpgrade::OnFirstFrame() {
    GM = GameManager::instance;
    if (!GM) return;
    if (priceNum) priceNum->text = std::to_string(level + 1);
    const int* owned = SlotAt(GM->upgradeArr, id);
    // Owning level 1 leaves 0 and 1 plain and greys 2 and 3; a missing slot greys them all.
    if (!owned || *owned < level) {
        nameIcon = GreyIcon(id, level);
    } else {
        nameIcon = UpgradeIcon(id, level);
        if (star) star->SetActive(false);
        if (num) num->SetActive(false);
    }
    if (img) img->SetSprite(nameIcon);
}

void BtnUpgrade::Press() {
    ScreenShop* screen = ScreenShop::Current();
    if (!screen || screen->isQuite || !screen->dialog || screen->dialog->isOpen) return;
    Click();
    screen->dialog->Open(id, level, std::to_string(level + 1), fm::Ref<fm::SceneObject>(object()));
}

void BtnUpgrade::Buy() {
    if (!GM) return;
    ScreenShop* screen = ScreenShop::Current();
    if (screen && screen->isQuite) return;
    int* owned = SlotAt(GM->upgradeArr, id);
    // Only the next level, and never for more stars than are owned.
    if (!owned || level < 0 || *owned + 1 != level || GM->stars < level + 1) return;
    nameIcon = UpgradeIcon(id, level);
    if (img) img->SetSprite(nameIcon);
    GM->stars -= level + 1;
    if (screen) screen->UpdateStars();
    *owned += 1;
    if (star) star->SetActive(false);
    if (num) num->SetActive(false);
    // Saved in the frame it is bought: quitting the game at any moment keeps it.
    GM->SaveData();
}
