#include "menus/screen_comfort.h"

#include <string_view>

#include "audio/sound_manager.h"
#include "core/comfort.h"
#include "core/game_manager.h"
#include "core/texts.h"
#include "platform/ui.h"

void ScreenComfort::Init() {
    if (!GM) GM = GameManager::instance;
    object().SetActive(true);
    object().SetAsLastSibling();
    Translate();
    Show();
}

void ScreenComfort::Close() {
    Click();
    object().SetActive(false);
}

void ScreenComfort::OnFrame() {
    Show();
}

// Each switch flips its setting, saved beside the progress at once.
void ScreenComfort::Shake() {
    Click();
    ComfortSettings c = Comfort::Get();
    c.screenShake = !c.screenShake;
    Comfort::Set(c);
}

void ScreenComfort::Flashes() {
    Click();
    ComfortSettings c = Comfort::Get();
    c.flashes = !c.flashes;
    Comfort::Set(c);
}

void ScreenComfort::Numbers() {
    Click();
    ComfortSettings c = Comfort::Get();
    c.bigNumbers = !c.bigNumbers;
    Comfort::Set(c);
}

void ScreenComfort::LeftHand() {
    Click();
    ComfortSettings c = Comfort::Get();
    c.leftHanded = !c.leftHanded;
    Comfort::Set(c);
}

void ScreenComfort::Show() {
    const ComfortSettings& c = Comfort::Get();
    const bool on[] = {c.screenShake, c.flashes, c.bigNumbers, c.leftHanded};
    for (size_t i = 0; i < switches.size(); ++i)
        if (fm::Image* s = switches[i].get()) {
            const char* picture = on[i] ? "UI/Toggle_On" : "UI/Toggle_Off";
            if (!s->sprite || s->sprite->path != picture) s->SetSprite(picture);
        }
}

void ScreenComfort::Translate() {
    if (!GM || !Speaks(GM->language)) return;
    const std::string_view keys[] = {TextKey("comfort.shake"), TextKey("comfort.flashes"),
                                     TextKey("comfort.numbers"), TextKey("comfort.leftHand")};
    if (titleTxt) titleTxt->text = Tr("comfort.title");
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i]) labels[i]->text = Tr(keys[i]);
}
