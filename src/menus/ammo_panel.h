// One row of the equipment screen: an equipment slot with its icon, name, description with the current
// values, level, level bar, the price of the next level and the buy button. A row whose weapon has not
// been bought on the upgrade screen shows as not available.
#pragma once

#include <cstdint>
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace fm {
class Image;
class UIText;
}  // namespace fm

class GameManager;

class AmmoPanel : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::Image> icon;
    fm::Ref<fm::Image> btnBuy;  // "BtnBuy0" when the next level can be bought now, "BtnBuy3" when not
    fm::Ref<fm::UIText> priceNum;
    fm::Ref<fm::UIText> nameTxt;
    fm::Ref<fm::UIText> descriptionTxt;
    fm::Ref<fm::UIText> numTxt;  // level, counted from 1
    // Kind of the row: 0 pistol, 1 machine gun, 2 knives, 3 dogs, 4 grenades, 7 health. Up to 6 it is
    // also the upgrade slot that unlocks the row.
    int id = 0;
    int ammoid = 0;                     // the row's slot in ammoArr and pricesArr
    float price_index = 1;              // multiplier of the shared price table
    int price = 100;                    // price of the next level, as last computed
    fm::Ref<fm::SceneObject> priceObj;  // the price label with its money symbol
    fm::Ref<fm::SceneObject> line;      // the level bar: its local x scale is the share of levels bought
    bool isAvaliable = true;            // false while the row's weapon is locked
    fm::Vec2 scale{0, 1};               // scale of the bar; only x changes
    int maxLevel = 15;                  // highest level of the row, 1..19

    // Decides availability and the icon, then UpdateData().
    void OnFirstFrame() override;
    // Recomputes and redraws the row, and stores its price for the map's marker.
    void UpdateData();
    // Bound to the buy button: one level for its price, when there is money for it, saved at once.
    void Buy();

  private:
    uint64_t boughtInFrame_ = UINT64_MAX;  // a second press in the frame of a purchase buys nothing
};

// The row's name and description for `language` at equipment level L; both empty for a kind without
// texts (5, 6 or any other) or another language.
struct AmmoTexts {
    std::string name, description;
};
AmmoTexts AmmoTextsFor(const GameManager& gm, int id, int L, const std::string& language);
