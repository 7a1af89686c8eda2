#include "bot/shopping.h"

#include <array>

#include "core/game_manager.h"

namespace fm {

namespace {

// Slots of upgradeArr.
constexpr int kPistol = 0, kMachine = 1, kKnife = 2, kDog = 3, kGrenade = 4, kLight = 5, kHeavy = 6;

// The upgrade slot that makes each equipment row available (-1: always available).
constexpr std::array<int, 6> kUnlockedBy = {kPistol, -1, kKnife, kMachine, kDog, kGrenade};
// Equipment rows by preference when prices are equal: health, pistol, grenades, rounds, dogs, knives.
constexpr std::array<int, 6> kEquipmentPreference = {1, 0, 5, 3, 4, 2};
constexpr int kTopEquipmentLevel = 15;

}  // namespace

const std::vector<UpgradeStep>& UpgradeOrder() {
    // The weapons first (each opens a button in battle), then rate of fire and armour, then the rest
    // level by level.
    static const std::vector<UpgradeStep> order = {
        {kGrenade, 0}, {kMachine, 0}, {kPistol, 1},  {kLight, 0}, {kDog, 0},   {kHeavy, 0}, {kGrenade, 1},
        {kLight, 1},   {kPistol, 2},  {kMachine, 1}, {kKnife, 1}, {kDog, 1},   {kHeavy, 1}, {kPistol, 3},
        {kGrenade, 2}, {kLight, 2},   {kMachine, 2}, {kKnife, 2}, {kDog, 2},   {kHeavy, 2}, {kGrenade, 3},
        {kLight, 3},   {kMachine, 3}, {kKnife, 3},   {kDog, 3},   {kHeavy, 3},
    };
    return order;
}

std::optional<UpgradeStep> NextUpgrade(const GameManager& gm) {
    for (const UpgradeStep& s : UpgradeOrder()) {
        const int owned = TableAt(gm.upgradeArr, s.slot);
        if (owned >= s.level) continue;
        if (owned + 1 != s.level) continue;  // an earlier level of the slot comes first in the order
        if (gm.stars >= s.level + 1) return s;
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<EquipmentOffer> EquipmentOffers(const GameManager& gm) {
    std::vector<EquipmentOffer> offers;
    for (int slot = 0; slot < static_cast<int>(kUnlockedBy.size()); ++slot) {
        const int unlock = kUnlockedBy[static_cast<size_t>(slot)];
        const int level = TableAt(gm.ammoArr, slot);
        const bool available = unlock < 0 || TableAt(gm.upgradeArr, unlock) >= 0;
        offers.push_back({.slot = slot,
                          .price = TableAt(gm.priceSet_1, level),
                          .buyable = available && level < kTopEquipmentLevel});
    }
    return offers;
}

std::optional<int> NextEquipment(const std::vector<EquipmentOffer>& offers, int money) {
    std::optional<int> best;
    int bestPrice = 0;
    for (int slot : kEquipmentPreference)
        for (const EquipmentOffer& o : offers)
            if (o.slot == slot && o.buyable && o.price >= 0 && o.price <= money &&
                (!best || o.price < bestPrice)) {
                best = slot;
                bestPrice = o.price;
            }
    return best;
}

}  // namespace fm
