#include "menus/screen_reset.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/texts.h"
#include "platform/ui.h"

void ScreenReset::Init() {
    if (!GM) GM = GameManager::instance;
    Translate();
}

void ScreenReset::Touch_Yes() {
    Click();
    // Without GameManager a yes is only a click.
    if (!GM) return;
    // The reset comes before the transition, so that the reloaded map reads the new-game values.
    GM->Reset_Data();
    GM->TransitionToScene("Map", 0.5f);
}

void ScreenReset::Touch_No() {
    Click();
    object().SetActive(false);
}

void ScreenReset::Close() {
    Click();
    object().SetActive(false);
}

void ScreenReset::Translate() {
    if (!GM) return;
    if (!Speaks(GM->language)) return;
    auto set = [](const fm::Ref<fm::UIText>& label, std::string text) {
        if (label) label->text = std::move(text);
    };
    set(attantionTxt, Tr("reset.attention"));
    set(textTxt, Tr("reset.text"));
    set(yesTxt, Tr("reset.yes"));
    set(noTxt, Tr("reset.no"));
}
