#include "menus/screen_settings.h"

#include "audio/sound_manager.h"
#include "core/game_manager.h"
#include "core/texts.h"
#include "menus/screen_reset.h"
#include "platform/audio.h"
#include "platform/ui.h"

namespace {

void ApplyMusic(float v) {
    if (auto* SM = SoundManager::instance; SM && SM->musicSource) SM->musicSource->SetVolume(v);
}

void ApplySound(float v) {
    if (auto* SM = SoundManager::instance) SM->InitSoundVolume(v);
}

// One step of a volume, in single precision as the setting is kept: from 0.5 five steps down leave a
// tiny positive value, and the sixth reaches 0. False when the volume is already at that end.
bool Step(float& volume, float by) {
    // Each direction tests only its own end, so a volume at 1 can still go down. The callers stop
    // on false and leave slider and sound untouched.
    if (by > 0 ? !(volume < 1.0f) : !(volume > 0.0f)) return false;
    volume += by;
    // A step may overshoot when the slider left an uneven value: 0.95 plus 0.1 is brought back to
    // 1.
    if (volume > 1.0f) volume = 1.0f;
    if (volume < 0.0f) volume = 0.0f;
    return true;
}

}  // namespace

void ScreenSettings::Init() {
    if (!GM) GM = GameManager::instance;
    object().SetActive(true);
    object().SetAsLastSibling();
    if (!GM) return;
    // On the first opening the sliders get their values before the handlers are attached, so
    // filling them cannot run the handlers.
    if (musSlider) musSlider->SetValue(GM->musVolume);
    if (soundSlider) soundSlider->SetValue(GM->soundVolume);
    // The handlers stay with the sliders, so they hold a Ref that can be tested before the call; a
    // bare `this` could not.
    fm::Ref<ScreenSettings> self(this);
    if (musSlider)
        musSlider->onValueChanged = [self](float) {
            if (self) self->ValueMUSChange();
        };
    if (soundSlider)
        soundSlider->onValueChanged = [self](float) {
            if (self) self->ValueSOUNDChange();
        };
    Translate();
}

void ScreenSettings::ValueMUSChange() {
    if (!GM || !musSlider) return;
    // The slider is the source here; the value is stored first, then applied from the stored copy.
    GM->musVolume = musSlider->value();
    ApplyMusic(GM->musVolume);
}

void ScreenSettings::ValueSOUNDChange() {
    if (!GM || !soundSlider) return;
    GM->soundVolume = soundSlider->value();
    ApplySound(GM->soundVolume);
}

void ScreenSettings::Plus_Mus() {
    Click();
    // Step writes straight into GameManager's volume, so the lines below only pass the new value
    // on.
    if (!GM || !Step(GM->musVolume, 0.1f)) return;
    if (musSlider) musSlider->SetValue(GM->musVolume);
    // Applied directly, so the button works even without a slider.
    ApplyMusic(GM->musVolume);
}

void ScreenSettings::Min_Mus() {
    Click();
    if (!GM || !Step(GM->musVolume, -0.1f)) return;
    if (musSlider) musSlider->SetValue(GM->musVolume);
    ApplyMusic(GM->musVolume);
}

void ScreenSettings::Plus_Sound() {
    Click();
    if (!GM || !Step(GM->soundVolume, 0.1f)) return;
    if (soundSlider) soundSlider->SetValue(GM->soundVolume);
    ApplySound(GM->soundVolume);
}

void ScreenSettings::Min_Sound() {
    Click();
    if (!GM || !Step(GM->soundVolume, -0.1f)) return;
    if (soundSlider) soundSlider->SetValue(GM->soundVolume);
    ApplySound(GM->soundVolume);
}

void ScreenSettings::Ru() {
    Click();
    if (!GM) return;
    // Set before the transition, because the reloaded map's Translate reads it.
    GM->language = "RU";
    GM->TransitionToScene("Map", 0.5f);
}

void ScreenSettings::En() {
    Click();
    if (!GM) return;
    GM->language = "EN";
    GM->TransitionToScene("Map", 0.5f);
}

void ScreenSettings::Close() {
    if (GM) GM->SaveData();
    Click();
    object().SetActive(false);
}

// Unlike Close this saves nothing: changed volumes stay in GameManager until the next save.
// Without a reset panel the settings simply close.
void ScreenSettings::Open_Reset_Data() {
    object().SetActive(false);
    if (!screenReset) return;
    // The texts are filled before the panel is shown, so it does not appear with old ones.
    if (auto* reset = screenReset->GetComponent<ScreenReset>()) reset->Init();
    screenReset->SetActive(true);
}

void ScreenSettings::Translate() {
    if (!GM) return;
    if (!Speaks(GM->language)) return;
    auto set = [](const fm::Ref<fm::UIText>& label, std::string text) {
        if (label) label->text = std::move(text);
    };
    set(NameTxt, Tr("settings.title"));
    set(musTxt, Tr("settings.music"));
    set(soundTxt, Tr("settings.sound"));
    set(ResetTxt, Tr("settings.reset"));
}
