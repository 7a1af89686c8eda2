#include "abilities/ability_slot.h"

#include <string>

#include "core/icons.h"

bool AbilitySlot::Open(const GameManager& gm) {
    const int level = UpgradeLevel(gm.upgradeArr, slot_);
    isAvaliable_ = level != -1;
    if (!isAvaliable_) {
        if (icon_) icon_->SetSprite(kLockedIcon);
        if (numTxt_) numTxt_->object().SetActive(false);
        return false;
    }
    if (icon_) icon_->SetSprite(UpgradeIcon(SlotIndex(slot_), level));
    return true;
}

void AbilitySlot::ShowCount(int left) {
    if (numTxt_) numTxt_->text = std::to_string(left);
}

void AbilitySlot::Spend(const GameManager& gm, int left) {
    ShowCount(left);
    if (left == 0) UsedUp(gm);
}

void AbilitySlot::UsedUp(const GameManager& gm) {
    isAvaliable_ = false;
    if (icon_) icon_->SetSprite(GreyIcon(SlotIndex(slot_), UpgradeLevel(gm.upgradeArr, slot_)));
}
