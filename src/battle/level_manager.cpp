#include "battle/level_manager.h"

#include "core/scene_guard.h"

void LevelManager::OnCreated() {
    if (NoGameManager(*this)) return;
}
