// "Upgrade": the upgrade screen. A stand-in until the screen is built: its guard and its title.
#include "content/placeholder.h"
#include "content/scenes.h"
#include "menus/screen_shop.h"

namespace fm {

void BuildUpgradeScene() {
    BuildPlaceholder<ScreenShop>("ScreenShop", "Upgrades");
}

}  // namespace fm
