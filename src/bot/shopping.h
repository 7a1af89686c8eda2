// What the bot buys between missions: a fixed order of upgrades for its stars, and for its money the
// cheapest equipment level it can pay for. docs/autoplay.md gives both orders.
#pragma once

#include <optional>
#include <vector>

class GameManager;

namespace fm {

struct UpgradeStep {
    int slot = 0;   // upgrade slot, 0..6
    int level = 0;  // its level, 0..3; costs level + 1 stars
};

// Every upgrade level, in the order the bot buys them.
const std::vector<UpgradeStep>& UpgradeOrder();

// The next upgrade to buy now: the first level of the order not yet bought, when the stars pay for it.
// None when that level costs more than the stars owned (the bot saves up for it) or all are bought.
std::optional<UpgradeStep> NextUpgrade(const GameManager& gm);

// One equipment row as the bot sees it.
struct EquipmentOffer {
    int slot = 0;          // ammoArr slot
    int price = 0;         // of the next level
    bool buyable = false;  // available and below its highest level
};

// The six rows from the state: available when their weapon is bought, priced by the shared table.
std::vector<EquipmentOffer> EquipmentOffers(const GameManager& gm);

// The row to buy now: the cheapest affordable next level; equal prices go by the order health, pistol,
// grenades, machine-gun rounds, dogs, knives.
std::optional<int> NextEquipment(const std::vector<EquipmentOffer>& offers, int money);

}  // namespace fm
