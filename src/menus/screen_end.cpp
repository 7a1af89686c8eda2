/*
 * On its first frame the screen takes GameManager and fills its two lines in the current language;
 * Quit then asks that same object for the transition to the map.
 */
#include "menus/screen_end.h"

#include "core/game_manager.h"
#include "core/scene_guard.h"
#include "platform/ui.h"

void ScreenEnd::OnCreated() {
    if (NoGameManager(*this)) return;
}

void ScreenEnd::OnFirstFrame() {
    // Must precede Translate, which returns at once without it.
    GM = GameManager::instance;
    Translate();
}

void ScreenEnd::Quit() {
    if (GM) GM->TransitionToScene("Map", 0.5f);
}

void ScreenEnd::Translate() {
    if (!GM) return;
    auto set = [](const fm::Ref<fm::UIText>& label, const char* text) {
        if (label) label->text = text;
    };
    if (GM->language == "RU") {
        set(victoryTxt, "ПОБЕДА!");
        set(thanksTxt, "Спасибо за игру!");
    } else if (GM->language == "EN") {
        set(victoryTxt, "VICTORY!");
        set(thanksTxt, "Thank you for playing");
    }
}
