#include "menus/screen_credits.h"

#include "ads/app_settings.h"
#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/texts.h"
#include "platform/system.h"
#include "platform/ui.h"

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

void ScreenCredits::Translate() {
    if (!GM) return;
    if (!Speaks(GM->language)) return;
    auto set = [](const fm::Ref<fm::UIText>& label, std::string text) {
        if (label) label->text = std::move(text);
    };
    set(gameTxt, Tr("credits.author"));
    set(moreTxt, Tr("credits.more"));
    set(rateTxt, Tr("credits.rate"));
    set(privateTxt, Tr("credits.privacy"));
}
