// How a shop's item stands for the player, so that each state has a look of its own: bought, ready to
// buy, too dear for what is owned, or out of reach (an upgrade beyond the slot's next level; equipment
// whose weapon is locked) — and, for equipment, at its top level. The shops' dumps give it by name.
#pragma once

#include <string>

class GameManager;
class AmmoPanel;

enum class ItemLook { Owned, Buyable, TooDear, Locked, TopLevel };
std::string LookName(ItemLook look);

// An upgrade level `level` of slot `id`: owned up to the slot's level, its next level buyable or too dear
// for the stars, and beyond it locked.
ItemLook UpgradeLookOf(const GameManager& gm, int id, int level);
// An equipment row as it last drew itself: locked, at its top level, or its next level buyable or too dear.
ItemLook AmmoLookOf(const GameManager& gm, const AmmoPanel& row);
