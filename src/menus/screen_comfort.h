// The comfort panel: four switches for the comfort settings (core/comfort.h) — screen shake, flashes,
// larger damage numbers, the left-handed layout — each taking effect at once. It is opened from the
// settings panel on the map and from the pause panel in a battle; it saves nothing of the progress.
#pragma once

#include <array>

#include "platform/object.h"

namespace fm {
class Image;
class UIText;
}  // namespace fm

class GameManager;

class ScreenComfort : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::UIText> titleTxt;
    std::array<fm::Ref<fm::UIText>, 4> labels;   // shake, flashes, numbers, left hand
    std::array<fm::Ref<fm::Image>, 4> switches;  // the pictures of the four switches

    void OnFrame() override;
    // Opens the panel over everything beside it.
    void Init();
    void Close();
    void Shake();
    void Flashes();
    void Numbers();
    void LeftHand();
    void Translate();

  private:
    void Show();
};
