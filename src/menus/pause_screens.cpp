// The pause button and the pause panel: stopping the battle means isPlay false and time scale 0
// together, resuming sets both back.
#include "battle/level_manager.h"
#include "core/game_manager.h"
#include "menus/btn_pause.h"
#include "menus/screeen_pause.h"
#include "platform/engine.h"

void BtnPause::OnFirstFrame() {
    GM = GameManager::instance;
}

void BtnPause::OnFrame() {
    // Under the black image of a transition the panel would open unseen, and with time stopped the fade
    // would never end: it waits for the fade to be over.
    if (fm::Input::focusLost()) focusLost_ = true;
    if (focusLost_ && !TransitionShowing()) {
        focusLost_ = false;
        Pause();
    }
}

void BtnPause::Pause() {
    if (!GM || !GM->isPlay) return;  // the tutorial, the report or the won hero hold the battle already
    GM->isPlay = false;
    fm::Time::SetTimeScale(0);
    if (pauseScreen) pauseScreen->SetActive(true);
}

void ScreeenPause::OnFirstFrame() {
    GM = GameManager::instance;
}

void ScreeenPause::Continue() {
    fm::Time::SetTimeScale(1);
    if (GM) GM->isPlay = true;
    object().SetActive(false);
}

void ScreeenPause::Quit() {
    if (GM && GM->LM) GM->LM->OpenRepotr();
    object().SetActive(false);
}
