/*
 * Init only prepares the texts. Touch_Yes resets the data and reloads the map, while Touch_No and
 * Close merely hide the panel and leave the progress alone.
 */
#include "menus/screen_reset.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "platform/ui.h"

namespace {
void Click() {
    if (auto* SM = SoundManager::instance) SM->PlaySound(3);
}
}  // namespace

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
    auto set = [](const fm::Ref<fm::UIText>& label, const char* text) {
        if (label) label->text = text;
    };
    if (GM->language == "RU") {
        set(attantionTxt, "Внимание!");
        set(textTxt, "Это сотрет\n текущий прогресс.\n Удалить?");
        set(yesTxt, "Да");
        set(noTxt, "Нет");
    } else if (GM->language == "EN") {
        set(attantionTxt, "Attention!");
        set(textTxt, "It will erase your\n current progtess.\n Reset?");
        set(yesTxt, "Yes");
        set(noTxt, "No");
    }
}
