#include "menus/screen_shop.h"

#include "core/scene_guard.h"

void ScreenShop::OnCreated() {
    if (NoGameManager(*this)) return;
}
