// How an ability button looks, for every ability: locked (the lock and no count) until the slot's first
// upgrade level is bought, then the slot's icon at its level with the count, and greyed once used up.
#pragma once

#include "platform/object.h"
#include "platform/ui.h"

// Not bought: the lock, and the count hidden.
void ShowLocked(const fm::Ref<fm::Image>& icon, const fm::Ref<fm::UIText>& numTxt);
// Bought: the icon of upgrade `slot` at `level`, and `num` left.
void ShowAvailable(const fm::Ref<fm::Image>& icon, const fm::Ref<fm::UIText>& numTxt, int slot, int level,
                   int num);
// The count after a use.
void ShowCount(const fm::Ref<fm::UIText>& numTxt, int num);
// Used up: the greyed icon of `slot` at `level`.
void ShowUsedUp(const fm::Ref<fm::Image>& icon, int slot, int level);
