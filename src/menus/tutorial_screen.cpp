#include "menus/tutorial_screen.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/texts.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"

TutorialScreen::TutorialScreen() {
    Expose("Open", [this] { Open(); });
}

void TutorialScreen::Open() {
    object().SetActive(true);
    if (auto* GM = GameManager::instance) GM->isPlay = false;
    fm::Time::SetTimeScale(0);
    Translate();
}

void TutorialScreen::OnFrame() {
    // At time scale 0 the engine's own animator pass advances by nothing, so the clip moves a
    // fixed 0.02 s per frame here.
    if (animator) animator->Advance(0.02f);
}

void TutorialScreen::Close() {
    Click();
    object().SetActive(false);
    if (auto* GM = GameManager::instance) GM->isPlay = true;
    fm::Time::SetTimeScale(1);
}

void TutorialScreen::Translate() {
    const GameManager* GM = GameManager::instance;
    if (!GM || !nameTxt || !Speaks(GM->language)) return;
    nameTxt->text = Tr("tutorial.title");
    if (captionTxt) captionTxt->text = Tr("tutorial.caption");
}
