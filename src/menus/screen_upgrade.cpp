#include "menus/screen_upgrade.h"

#include "core/scene_guard.h"

void ScreenUpgrade::OnCreated() {
    if (NoGameManager(*this)) return;
}
