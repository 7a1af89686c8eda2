// The battle's pause button. Esc, the Android back key and the window losing focus act as it does.
#pragma once

#include "platform/object.h"

class GameManager;

class BtnPause : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::SceneObject> pauseScreen;  // the pause panel, hidden while the battle runs

    void OnFirstFrame() override;
    // A battle left in the background stops and waits for the player on the pause panel.
    void OnFrame() override;
    // Stops the battle and opens the pause panel; nothing unless the battle runs.
    void Pause();

  private:
    bool focusLost_ = false;  // the window lost focus; the panel opens once no transition covers it
};
