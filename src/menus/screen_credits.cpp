/*
 * Init wakes the panel, brings it in front of its siblings and fills the captions from
 * GameManager's language. Each button handler clicks first; Close then hides the panel, and
 * Open_private hands an address to the system.
 */
#include "menus/screen_credits.h"

#include "ads/app_settings.h"
#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace {
void Click() {
    if (auto* SM = SoundManager::instance) SM->PlaySound(3);
}
}  // namespace

void ScreenCredits::Init() {
    // Looked up at the first opening and kept; Translate needs it.
    if (!GM) GM = GameManager::instance;
    object().SetActive(true);
    object().SetAsLastSibling();
    Translate();
}

void ScreenCredits::Close() {
    Click();
    object().SetActive(false);
}

void ScreenCredits::Open_Rate() {
    Click();
}

void ScreenCredits::Open_More() {
    Click();
}

void ScreenCredits::Open_private() {
    Click();
    const std::string& url = AppSettings::Current().privacyPolicyUrl;
    // With no address in the settings the press ends at the click.
    if (!url.empty()) fm::System::OpenUrl(url);
}

// A language other than these two leaves the captions as the scene has them.
void ScreenCredits::Translate() {
    if (!GM) return;
    auto set = [](const fm::Ref<fm::UIText>& label, const char* text) {
        if (label) label->text = text;
    };
    if (GM->language == "RU") {
        set(gameTxt, "Автор игры\n Tarvenko");
        set(moreTxt, "Мои другие игры");
        set(rateTxt, "Оценить игру");
        set(privateTxt, "Политика конфиденциальности");
    } else if (GM->language == "EN") {
        set(gameTxt, "The game developed\n by Tarvenko");
        set(moreTxt, "More my games");
        set(rateTxt, "Rate this game");
        set(privateTxt, "Privacy policy");
    }
}
