// What the bot buys: the upgrade order for its stars, the cheapest equipment level for its money.
#include "bot/shopping.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.h"

namespace {

// The state of a new game, with the price table, as the start-up makes it.
void NewGame(GameManager& gm) {
    // An entry of -1 is an upgrade not yet bought and 0 is its first level, so slots 0 and 2 are
    // owned from the start.
    gm.upgradeArr = {0, -1, 0, -1, -1, -1, -1};
    gm.ammoArr = {0, 0, 3, 0, 0, 0};
    // The price of a row's next level is the entry at its present level: level 0 pays 50, level 3
    // pays 350, level 14 pays 70000. The cases below count on these numbers.
    gm.priceSet_1 = {50,   100,  200,  350,  500,   800, 1000, 1400, 2000, 2500,
                     3000, 4000, 5000, 6000, 70000, 100, 100,  100,  100,  100};
}

// The steps come in a fixed order, and a step that costs too much blocks those after it. With one
// star and the pistol's second level next at 2 stars, the answer is empty, although slot 5 could
// be had for one star, as a later case shows.
TEST(Shopping, UpgradesGoInTheirOrderAndWaitForTheNextOne) {
    struct Case {
        const char* why;
        std::vector<int> upgrades;
        int stars;
        std::optional<fm::UpgradeStep> want;
    };
    const Case cases[] = {
        {"no stars: nothing", {0, -1, 0, -1, -1, -1, -1}, 0, std::nullopt},
        {"the first star unlocks the grenades", {0, -1, 0, -1, -1, -1, -1}, 1, fm::UpgradeStep{4, 0}},
        {"then the machine gun", {0, -1, 0, -1, 0, -1, -1}, 1, fm::UpgradeStep{1, 0}},
        {"the pistol's second level costs 2: one star is kept for it",
         {0, 0, 0, -1, 0, -1, -1},
         1,
         std::nullopt},
        {"and bought with two", {0, 0, 0, -1, 0, -1, -1}, 2, fm::UpgradeStep{0, 1}},
        {"a level already bought out of order is passed over",
         {1, 0, 0, -1, 0, -1, -1},
         1,
         fm::UpgradeStep{5, 0}},
        {"all bought", {3, 3, 3, 3, 3, 3, 3}, 20, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh manager for each case keeps one case's stars and levels out of the next.
        GameManager gm;
        NewGame(gm);
        gm.upgradeArr = c.upgrades;
        gm.stars = c.stars;
        const std::optional<fm::UpgradeStep> got = fm::NextUpgrade(gm);
        // This must be an ASSERT: the lines below read c.want whenever got has a value, so both
        // have to be filled or both empty.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.why;
        if (got) {
            EXPECT_EQ(got->slot, c.want->slot) << c.why;
            EXPECT_EQ(got->level, c.want->level) << c.why;
        }
    }
}

// Replays the whole order from a new game. Two slots start at 0 and five at -1, and all end at 3,
// so a correct order has 2 * 3 + 5 * 4 = 26 steps.
TEST(Shopping, EveryUpgradeLevelIsInTheOrderOnceAfterTheLevelBelowIt) {
    std::vector<int> seen = {0, -1, 0, -1, -1, -1, -1};  // a new game owns the pistol and the knife
    for (const fm::UpgradeStep& s : fm::UpgradeOrder()) {
        // The slot is used as an index into seen, so a bad one has to end the test before it reads
        // outside the seven entries.
        ASSERT_GE(s.slot, 0);
        ASSERT_LT(s.slot, 7);
        // A repeated step, a skipped level or one placed too early fails here; slot 4, for
        // instance, must begin with level 0.
        EXPECT_EQ(s.level, seen[static_cast<size_t>(s.slot)] + 1) << "slot " << s.slot;
        seen[static_cast<size_t>(s.slot)] = s.level;
    }
    // Steps missing from the end of a slot's levels break no check in the loop; only this final
    // comparison finds them.
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 3, 3, 3, 3, 3}));
}

TEST(Shopping, EquipmentTheCheapestAffordableLevelFirst) {
    struct Case {
        const char* why;
        std::vector<int> upgrades, ammo;
        int money;
        std::optional<int> want;
    };
    const Case cases[] = {
        {"a new game with 49: nothing", {0, -1, 0, -1, -1, -1, -1}, {0, 0, 3, 0, 0, 0}, 49, std::nullopt},
        {"50: health before the pistol at the same price",
         {0, -1, 0, -1, -1, -1, -1},
         {0, 0, 3, 0, 0, 0},
         50,
         1},
        {"then the pistol, cheaper than health's next",
         {0, -1, 0, -1, -1, -1, -1},
         {0, 1, 3, 0, 0, 0},
         500,
         0},
        {"a weapon not bought is not for sale",
         {0, -1, 0, -1, -1, -1, -1},
         {1, 1, 3, 0, 0, 0},
         99,
         std::nullopt},
        {"grenades once unlocked", {0, -1, 0, -1, 0, -1, -1}, {1, 1, 3, 0, 0, 0}, 99, 5},
        {"a row at its top level is left", {0, -1, 0, -1, -1, -1, -1}, {15, 15, 3, 0, 0, 0}, 400, 2},
        {"the dear fifteenth level waits for the money",
         {0, -1, 0, -1, -1, -1, -1},
         {14, 14, 14, 0, 0, 0},
         69999,
         std::nullopt},
    };
    for (const Case& c : cases) {
        GameManager gm;
        NewGame(gm);
        gm.upgradeArr = c.upgrades;
        gm.ammoArr = c.ammo;
        // The answer is a row number, not a price. With ammo levels 0, 1, 3 and 500 in hand, rows
        // 0, 1 and 2 cost 50, 100 and 350, so row 0 wins; at equal prices row 1 goes before row 0.
        EXPECT_EQ(fm::NextEquipment(fm::EquipmentOffers(gm), c.money), c.want) << c.why;
    }
}

}  // namespace
