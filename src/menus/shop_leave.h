// What the two shops (the upgrade and the equipment screens) share: leaving for the map, once, and
// their controller on the scene's main camera.
#pragma once

#include "platform/engine.h"

class GameManager;

// Leaves for the map: the click, the progress saved, the fade. Nothing once the screen is being left
// (`isQuite`, which it sets) or without GameManager.
void LeaveShop(GameManager* GM, bool& isQuite);

// The shop's controller of type T on the main camera of the scene, or null.
template <class T>
T* ShopOnMainCamera() {
    fm::SceneObject* camera = fm::FindWithTag("MainCamera");
    return camera ? camera->GetComponent<T>() : nullptr;
}
