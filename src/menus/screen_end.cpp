#include "menus/screen_end.h"

#include "core/game_manager.h"
#include "core/scene_guard.h"
#include "core/texts.h"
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
    if (!Speaks(GM->language)) return;
    auto set = [](const fm::Ref<fm::UIText>& label, std::string text) {
        if (label) label->text = std::move(text);
    };
    set(victoryTxt, Tr("end.victory"));
    set(thanksTxt, Tr("end.thanks"));
}
