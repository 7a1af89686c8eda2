// "Ammo": the equipment screen. A stand-in until the screen is built: its guard and its title.
#include "content/placeholder.h"
#include "content/scenes.h"
#include "menus/screen_upgrade.h"

namespace fm {

void BuildAmmoScene() {
    BuildPlaceholder<ScreenUpgrade>("ScreenUpgrade", "Equipment");
}

}  // namespace fm
