// The pause panel of every battle scene: continue the battle, or leave it through the mission report.
#pragma once

#include "platform/object.h"

class GameManager;

class ScreeenPause : public fm::Script {
  public:
    GameManager* GM = nullptr;

    void OnFirstFrame() override;
    // Back to the battle: time runs again and the panel closes.
    void Continue();
    // Ends the mission as lost: the report opens (the time scale stays 0; the report's tap sets it back).
    void Quit();
};
