/*
 * Requests the start-up scene and disables the calling screen without GameManager.
 */
#include "core/scene_guard.h"

#include "core/game_manager.h"
#include "platform/engine.h"

bool NoGameManager(fm::Script& screen) {
    if (GameManager::instance) return false;
    fm::LoadScene("Loader");
    screen.enabled = false;
    return true;
}
