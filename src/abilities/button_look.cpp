/*
 * Each look is made by swapping the icon's sprite and writing the count as text; an empty icon or
 * text reference is skipped, so a button may lack either.
 */
#include "abilities/button_look.h"

#include <string>

#include "core/icons.h"

namespace {
void Show(const fm::Ref<fm::Image>& icon, const std::string& sprite) {
    if (icon) icon->SetSprite(sprite);
}
}  // namespace

void ShowLocked(const fm::Ref<fm::Image>& icon, const fm::Ref<fm::UIText>& numTxt) {
    Show(icon, kLockedIcon);
    if (numTxt) numTxt->object().SetActive(false);
}

void ShowAvailable(const fm::Ref<fm::Image>& icon, const fm::Ref<fm::UIText>& numTxt, int slot, int level,
                   int num) {
    Show(icon, UpgradeIcon(slot, level));
    ShowCount(numTxt, num);
}

void ShowCount(const fm::Ref<fm::UIText>& numTxt, int num) {
    if (numTxt) numTxt->text = std::to_string(num);
}

void ShowUsedUp(const fm::Ref<fm::Image>& icon, int slot, int level) {
    // The count is left alone: it keeps what ShowCount last wrote.
    Show(icon, GreyIcon(slot, level));
}
