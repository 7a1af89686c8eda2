// One upgrade button: a slot at one level. It shows the level's icon, plain once bought and greyed
// before, with its price in stars until it is bought; a press opens the details dialog.
#pragma once

#include <string>

#include "platform/object.h"

namespace fm {
class Image;
class UIText;
}  // namespace fm

class GameManager;

class BtnUpgrade : public fm::Script {
  public:
    GameManager* GM = nullptr;
    int id = 0;                     // upgrade slot, 0..6
    int level = 0;                  // the level it stands for, 0..3
    fm::Ref<fm::UIText> priceNum;   // price in stars: level + 1
    fm::Ref<fm::Image> img;         // the icon
    std::string nameIcon;           // resource name of the icon shown
    fm::Ref<fm::SceneObject> star;  // star beside the price
    fm::Ref<fm::SceneObject> num;   // holder of the price label

    void OnFirstFrame() override;
    // Bound to the button: opens the dialog for this level, unless it is open already.
    void Press();
    // Buys this level: only the slot's next one, only with the stars for it; saved at once. Called by
    // the dialog.
    void Buy();
};
