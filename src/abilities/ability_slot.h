// What every ability button shows and whether it can still be used: locked (the lock and no count) until
// the first level of its upgrade slot is bought, then the slot's icon at its level with the count left,
// and greyed, no longer available, once none is left. Each button holds one over its own fields.
#pragma once

#include "core/game_manager.h"
#include "platform/object.h"
#include "platform/ui.h"

class AbilitySlot {
  public:
    // `slot` names the upgrade (upgradeArr and the icons); the rest are the button's own fields.
    AbilitySlot(Slot slot, bool& isAvaliable, fm::Ref<fm::Image>& icon, fm::Ref<fm::UIText>& numTxt)
        : slot_(slot), isAvaliable_(isAvaliable), icon_(icon), numTxt_(numTxt) {}

    // At the battle's start. Not bought: the lock, the count hidden, not available, and false. Bought:
    // available, the icon of the slot's level, and true; the button then shows its count.
    bool Open(const GameManager& gm);
    // The count left.
    void ShowCount(int left);
    // One used and `left` remain: the count, and at none the greyed icon, no longer available.
    void Spend(const GameManager& gm, int left);
    // No longer available: the greyed icon.
    void UsedUp(const GameManager& gm);

  private:
    Slot slot_;
    bool& isAvaliable_;
    fm::Ref<fm::Image>& icon_;
    fm::Ref<fm::UIText>& numTxt_;
};
