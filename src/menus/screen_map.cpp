#include "menus/screen_map.h"

#include "core/scene_guard.h"

void ScreenMap::OnCreated() {
    if (NoGameManager(*this)) return;
}
