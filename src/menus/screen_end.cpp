#include "menus/screen_end.h"

#include "core/scene_guard.h"

void ScreenEnd::OnCreated() {
    if (NoGameManager(*this)) return;
}
