// The settings panel: music and sound volumes (sliders, minus and plus), the language, and the way to the
// reset panel. Volumes apply at once and are saved when the panel is closed.
#pragma once

#include "platform/object.h"

namespace fm {
class Slider;
class UIText;
}  // namespace fm

class GameManager;

class ScreenSettings : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::UIText> NameTxt;           // title
    fm::Ref<fm::UIText> musTxt;            // music caption
    fm::Ref<fm::UIText> soundTxt;          // sound caption
    fm::Ref<fm::UIText> ResetTxt;          // caption of the reset button
    fm::Ref<fm::SceneObject> screenReset;  // the reset panel, with its ScreenReset
    fm::Ref<fm::Slider> musSlider;         // 0..1
    fm::Ref<fm::Slider> soundSlider;       // 0..1

    // Opens the panel over everything beside it.
    void Init();
    // Saves the progress, with the volumes, and hides the panel.
    void Close();
    void Open_Reset_Data();
    // Steps of 0.1, in single precision, kept within 0..1.
    void Plus_Mus();
    void Min_Mus();
    void Plus_Sound();
    void Min_Sound();
    // Switch the language and reload the map so that every text is filled anew. Nothing is saved.
    void Ru();
    void En();
    // Run whenever a slider's value changes.
    void ValueMUSChange();
    void ValueSOUNDChange();
    void Translate();
};
