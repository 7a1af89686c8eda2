#include "menus/shop_looks.h"

#include <vector>

#include "core/game_manager.h"
#include "menus/ammo_panel.h"

namespace {

// The level in a slot, or -1 for a slot the array lacks.
int LevelAt(const std::vector<int>& levels, int slot) {
    return slot >= 0 && static_cast<size_t>(slot) < levels.size() ? levels[static_cast<size_t>(slot)] : -1;
}

}  // namespace

std::string LookName(ItemLook look) {
    switch (look) {
        case ItemLook::Owned:
            return "owned";
        case ItemLook::Buyable:
            return "buyable";
        case ItemLook::TooDear:
            return "tooDear";
        case ItemLook::Locked:
            return "locked";
        default:
            return "topLevel";
    }
}

ItemLook UpgradeLookOf(const GameManager& gm, int id, int level) {
    const int has = LevelAt(gm.upgradeArr, id);
    if (level <= has) return ItemLook::Owned;
    if (level > has + 1) return ItemLook::Locked;
    return gm.stars >= level + 1 ? ItemLook::Buyable : ItemLook::TooDear;
}

ItemLook AmmoLookOf(const GameManager& gm, const AmmoPanel& row) {
    if (!row.isAvaliable) return ItemLook::Locked;
    if (LevelAt(gm.ammoArr, row.ammoid) >= row.maxLevel) return ItemLook::TopLevel;
    return row.price <= gm.total_money ? ItemLook::Buyable : ItemLook::TooDear;
}
