// The details dialog of the upgrade screen: one level of one slot with its icon, name, value and price,
// and a buy button shown only when the level is the slot's next.
#pragma once

#include <string>

#include "platform/object.h"

namespace fm {
class Image;
class UIText;
}  // namespace fm

class GameManager;

class DialogUpgrade : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::Image> icon;             // the level's icon
    fm::Ref<fm::Image> btnBuy;           // "BtnBuy1" affordable, "BtnBuy2" not
    fm::Ref<fm::UIText> priceNum;        // price in stars
    fm::Ref<fm::UIText> nameTxt;         // name and level
    fm::Ref<fm::UIText> descriptionTxt;  // value of the level
    fm::Ref<fm::SceneObject> btn;        // the upgrade button that opened it
    fm::Ref<fm::SceneObject> btnBuyOb;   // the buy button
    fm::Ref<fm::UIText> ownedTxt;        // in the buy button's place for a level owned: it says so
    bool isOpen = false;                 // upgrade buttons ignore presses meanwhile
    int _level = 0;                      // level shown

    // Fills and shows the dialog for slot `id` at `level`, with `_txt` as the price, buying through `_btn`.
    void Open(int id, int level, std::string _txt, fm::Ref<fm::SceneObject> _btn);
    // Bound to the buy button: buys through the button that opened the dialog, then closes it.
    void Buy();
    // Bound to the close button; also after a purchase.
    void Close();
};

// The dialog's name and description of slot `id` at `level` (0..3) in `language`; both empty for a slot
// outside 0..6 or another language.
struct UpgradeTexts {
    std::string name, description;
};
UpgradeTexts UpgradeTextsFor(const GameManager& gm, int id, int level, const std::string& language);
