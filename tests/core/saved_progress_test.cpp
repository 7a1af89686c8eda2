// Saved progress through a real start-up: the first start, saves of another version, loading, the range
// of loaded values, resets, and the language chosen at every start.
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "game_fixture.h"

namespace {

// Every key of the save: the version, the two volumes, one key per slot of the three level arrays, and the
// five counters.
const std::set<std::string> kAllKeys = {
    "numSave",     "soundVolume", "musVolume",   "upgradeArr0", "upgradeArr1", "upgradeArr2", "upgradeArr3",
    "upgradeArr4", "upgradeArr5", "upgradeArr6", "ammoArr0",    "ammoArr1",    "ammoArr2",    "ammoArr3",
    "ammoArr4",    "ammoArr5",    "pricesArr0",  "pricesArr1",  "pricesArr2",  "pricesArr3",  "pricesArr4",
    "pricesArr5",  "total_money", "curLevel",    "stars",       "herLevel",    "herExp"};

// Reads the file itself rather than through PreferencesStore, so the stored types and the exact
// set of keys can be seen. A missing or malformed file makes parse throw, which fails the test.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Leaves the volumes out on purpose: a new game from a foreign save sets them to 0.5, but
// Reset_Data keeps the player's, so each test checks them itself.
void ExpectNewGame(const GameManager& gm) {
    // Slots 0 and 2, the pistol and the knife, are owned from the start at level 0. The others
    // hold -1, not yet owned.
    EXPECT_EQ(gm.upgradeArr, (std::vector<int>{0, -1, 0, -1, -1, -1, -1}));
    EXPECT_EQ(gm.ammoArr, (std::vector<int>{0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(gm.pricesArr, (std::vector<int>{50, -1, -1, -1, -1, -1}));
    EXPECT_EQ(gm.curLevel, 0);
    EXPECT_EQ(gm.total_money, 0);
    EXPECT_EQ(gm.stars, 0);
    EXPECT_EQ(gm.herLevel, 1);
    EXPECT_EQ(gm.herExp, 0);
}

// A whole save of version 5 that a player could have made.
void WriteValidSave(fm::PreferencesStore& store) {
    // Without exactly this integer the rest of the save is thrown away, so tests that want another
    // version change the key after calling this function.
    store.SetInt("numSave", 5);
    store.SetFloat("soundVolume", 0.3f);
    store.SetFloat("musVolume", 0.7f);
    // Each value lies within -1 to 3 and so loads unchanged. Slots 3 and 5 equal those of a new
    // game; the other five differ, so a value that was not loaded is noticed.
    const int upgrades[] = {2, 1, 3, -1, 0, -1, 2};
    for (int s = 0; s < 7; ++s) store.SetInt("upgradeArr" + std::to_string(s), upgrades[s]);
    // Slot 1 holds 15, the highest level allowed there, while the other slots may go up to 19.
    const int ammo[] = {5, 15, 7, 2, 0, 1};
    const int prices[] = {500, 8500, 1400, 200, -1, 100};
    // Both arrays have six slots and share the loop; the upgrades above have seven.
    for (int s = 0; s < 6; ++s) {
        store.SetInt("ammoArr" + std::to_string(s), ammo[s]);
        store.SetInt("pricesArr" + std::to_string(s), prices[s]);
    }
    store.SetInt("total_money", 4321);
    store.SetInt("curLevel", 7);
    store.SetInt("stars", 3);
    store.SetInt("herLevel", 4);
    store.SetInt("herExp", 250);
}

TEST(SavedProgress, FirstStartWritesEveryKeyOfANewGameWithHalfVolumes) {
    TempDir dir;
    const auto file = dir.path / "prefs.json";
    fm::PreferencesStore store(file);
    {
        // The inner block destroys the game before the file is read, while the store lives on
        // outside it.
        Game game(store);
        game.StartToMap();
        ExpectNewGame(game.gm());
    }
    const nlohmann::json saved = ReadJson(file);
    std::set<std::string> keys;
    for (auto& [k, v] : saved.items()) keys.insert(k);
    // Comparing whole sets catches a missing key as well as an extra one, and the dump shows
    // which.
    EXPECT_EQ(keys, kAllKeys) << saved.dump();
    EXPECT_EQ(saved["numSave"], 5);
    // The type matters as well as the value, because a value of the wrong type is not accepted on
    // loading.
    EXPECT_TRUE(saved["soundVolume"].is_number_float());
    // 0.5 has an exact binary form, so the comparison as double needs no tolerance.
    EXPECT_EQ(saved["soundVolume"].get<double>(), 0.5);
    EXPECT_EQ(saved["musVolume"].get<double>(), 0.5);
    EXPECT_EQ(saved["upgradeArr1"], -1);
    EXPECT_EQ(saved["ammoArr2"], 3);
    EXPECT_EQ(saved["pricesArr0"], 50);
    EXPECT_EQ(saved["herLevel"], 1);
}

// The text "5" and the float 5.0 count as other versions too: the key has to be an integer equal
// to 5.
TEST(SavedProgress, ASaveOfAnyOtherVersionIsReplacedWholeByANewGame) {
    struct Case {
        const char* what;
        // Applied to a complete valid save, so the version is the only reason for refusing it.
        std::function<void(fm::PreferencesStore&)> version;
    } cases[] = {
        {"version 4", [](auto& s) { s.SetInt("numSave", 4); }},
        {"version 6", [](auto& s) { s.SetInt("numSave", 6); }},
        {"no version key", [](auto& s) { s.DeleteKey("numSave"); }},
        {"version as text", [](auto& s) { s.SetString("numSave", "5"); }},
        {"version as float", [](auto& s) { s.SetFloat("numSave", 5.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fm::PreferencesStore store;
        WriteValidSave(store);
        // A key the game does not know. It disappears only if the whole store is cleared;
        // overwriting the known keys would leave it behind.
        store.SetInt("oldFormatKey", 12);
        c.version(store);
        Game game(store);
        game.StartToMap();
        ExpectNewGame(game.gm());
        // Volumes too: a new game starts from the defaults.
        EXPECT_EQ(game.gm().soundVolume, 0.5f);
        // The refused save held 0.3 and 0.7, so 0.5 cannot have come from it.
        EXPECT_EQ(game.gm().musVolume, 0.5f);
        EXPECT_FALSE(store.HasKey("oldFormatKey"));
        // Read from the store, not from the manager: the new game must already have been written
        // back, with the current version.
        EXPECT_EQ(store.GetInt("numSave"), 5);
        EXPECT_EQ(store.GetInt("ammoArr2"), 3);
    }
}

// Loads the valid save and compares every field, then follows the sound volume on to the audio
// sources.
TEST(SavedProgress, AVersion5SaveLoadsAndReachesTheSoundManager) {
    fm::PreferencesStore store;
    WriteValidSave(store);
    Game game(store);
    game.StartToMap();
    const GameManager& gm = game.gm();
    EXPECT_EQ(gm.upgradeArr, (std::vector<int>{2, 1, 3, -1, 0, -1, 2}));
    EXPECT_EQ(gm.ammoArr, (std::vector<int>{5, 15, 7, 2, 0, 1}));
    EXPECT_EQ(gm.pricesArr, (std::vector<int>{500, 8500, 1400, 200, -1, 100}));
    EXPECT_EQ(gm.total_money, 4321);
    EXPECT_EQ(gm.curLevel, 7);
    EXPECT_EQ(gm.stars, 3);
    EXPECT_EQ(gm.herLevel, 4);
    EXPECT_EQ(gm.herExp, 250);
    EXPECT_EQ(gm.soundVolume, 0.3f);
    EXPECT_EQ(gm.musVolume, 0.7f);
    // An ordinary channel and the priority channel must both take the loaded volume.
    EXPECT_FLOAT_EQ(game.sm().channel_1->volume(), 0.3f);
    EXPECT_FLOAT_EQ(game.sm().super_channel->volume(), 0.3f);
}

TEST(SavedProgress, WhatSaveDataWritesLoadsUnchangedAfterARestart) {
    TempDir dir;
    const auto file = dir.path / "prefs.json";
    // Upgrades, equipment and mission sit at the top of their ranges, 3, 19 or 15, and 20. A limit
    // set one too low would change them on loading.
    std::vector<int> upgrades{3, 3, 3, 3, 3, 3, 3}, ammo{19, 15, 19, 19, 19, 19},
        prices{70000, -1, 100, 5000, -1, 0};
    {
        // Store and game both end with this block, so the second start below can only get its
        // values from the file.
        fm::PreferencesStore store(file);
        Game game(store);
        game.StartToMap();
        GameManager& gm = game.gm();
        gm.upgradeArr = upgrades;
        gm.ammoArr = ammo;
        gm.pricesArr = prices;
        gm.curLevel = 20;
        gm.total_money = 987654;
        gm.stars = 41;
        gm.herLevel = 37;
        gm.herExp = 12345;
        gm.soundVolume = 0.1f;
        gm.musVolume = 1.0f;
        gm.SaveData();
        game.Frames(1);
    }
    // A new store on the same path, which has to read everything back from disk.
    fm::PreferencesStore store(file);
    Game game(store);
    game.StartToMap();
    const GameManager& gm = game.gm();
    EXPECT_EQ(gm.upgradeArr, upgrades);
    EXPECT_EQ(gm.ammoArr, ammo);
    EXPECT_EQ(gm.pricesArr, prices);
    EXPECT_EQ(gm.curLevel, 20);
    EXPECT_EQ(gm.total_money, 987654);
    EXPECT_EQ(gm.stars, 41);
    EXPECT_EQ(gm.herLevel, 37);
    EXPECT_EQ(gm.herExp, 12345);
    // 0.1f has no exact binary form. Strict equality therefore demands that writing and reading
    // return the very same float.
    EXPECT_EQ(gm.soundVolume, 0.1f);
    EXPECT_EQ(gm.musVolume, 1.0f);
}

// A damaged or hand-edited file: each value is brought into the range the game can use, so no balance
// table is ever indexed out of range.
TEST(SavedProgress, LoadedValuesAreKeptInTheRangeTheGameCanUse) {
    // `stored` goes into the save under `key`, and `field` fetches the loaded value to compare
    // with `loaded`. The lower limit depends on the slot: -7 becomes -1 in upgradeArr1, but -1
    // becomes 0 in upgradeArr0. Money stops at 1,000,000,000, well below the largest int.
    struct Case {
        const char* key;
        int stored;
        std::function<int(const GameManager&)> field;
        int loaded;
    } cases[] = {
        {"upgradeArr0", -1, [](auto& g) { return g.upgradeArr[0]; }, 0},  // the pistol is always owned
        {"upgradeArr0", 99, [](auto& g) { return g.upgradeArr[0]; }, 3},
        {"upgradeArr2", -5, [](auto& g) { return g.upgradeArr[2]; }, 0},  // so is the knife
        {"upgradeArr1", -7, [](auto& g) { return g.upgradeArr[1]; }, -1},
        {"upgradeArr4", 4, [](auto& g) { return g.upgradeArr[4]; }, 3},
        {"upgradeArr6", 2147483647, [](auto& g) { return g.upgradeArr[6]; }, 3},
        {"ammoArr0", 99, [](auto& g) { return g.ammoArr[0]; }, 19},
        {"ammoArr0", -2, [](auto& g) { return g.ammoArr[0]; }, 0},
        {"ammoArr1", 16, [](auto& g) { return g.ammoArr[1]; }, 15},  // the last health level with hit points
        {"ammoArr5", 20, [](auto& g) { return g.ammoArr[5]; }, 19},
        {"pricesArr3", -50, [](auto& g) { return g.pricesArr[3]; }, -1},
        {"curLevel", 99, [](auto& g) { return g.curLevel; }, 20},
        {"curLevel", -1, [](auto& g) { return g.curLevel; }, 0},
        {"total_money", -5, [](auto& g) { return g.total_money; }, 0},
        {"total_money", 2147483647, [](auto& g) { return g.total_money; }, 1'000'000'000},
        {"stars", -1, [](auto& g) { return g.stars; }, 0},
        {"herLevel", 0, [](auto& g) { return g.herLevel; }, 1},
        {"herLevel", -4, [](auto& g) { return g.herLevel; }, 1},
        {"herExp", -10, [](auto& g) { return g.herExp; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        fm::PreferencesStore store;
        WriteValidSave(store);
        // Overwrites one key of a valid save, so each case has a single value out of range and a
        // failure points to it.
        store.SetInt(c.key, c.stored);
        Game game(store);
        game.StartToMap();
        const GameManager& gm = game.gm();
        // For example 99 in upgradeArr0 loads as 3, the highest level, and is not reset to 0.
        EXPECT_EQ(c.field(gm), c.loaded);
        // Every table that a level or the mission selects can be read with it.
        EXPECT_NO_THROW({
            (void)gm.gun_delay.at(gm.upgradeArr[0]);
            (void)gm.knife_damage.at(gm.upgradeArr[2]);
            for (int s : {1, 3, 4, 5, 6}) EXPECT_LE(gm.upgradeArr[s], 3);
            for (int s = 0; s < 6; ++s) (void)gm.priceSet_1.at(gm.ammoArr[s]);
            (void)gm.gun_damage.at(gm.ammoArr[0]);
            EXPECT_GT(gm.hp.at(gm.ammoArr[1]), 0);
            if (gm.curLevel < 20) (void)gm.en_hp_arr.at(gm.curLevel);
        });
        // The limits apply to the values in memory only: after loading 99 for curLevel the game
        // uses 20, but the store still holds 99.
        EXPECT_EQ(store.GetInt(c.key), c.stored) << "loading alone does not rewrite the file";
    }
}

// Two different rules are at work. A number of the right type is moved to the nearest limit, so
// -0.5 becomes 0 and 7.0 becomes 1. A missing key or a value of the wrong type gives the default
// of a new game instead. The float 3.5 in ammoArr1 thus loads as 0; it is not cut to 3, although 3
// would be in range.
TEST(SavedProgress, VolumesAndWronglyTypedValuesComeIntoRange) {
    struct Case {
        const char* what;
        std::function<void(fm::PreferencesStore&)> edit;
        std::function<bool(const GameManager&)> check;
    } cases[] = {
        {"negative sound volume", [](auto& s) { s.SetFloat("soundVolume", -0.5f); },
         [](auto& g) { return g.soundVolume == 0.0f; }},
        {"music volume above 1", [](auto& s) { s.SetFloat("musVolume", 7.0f); },
         [](auto& g) { return g.musVolume == 1.0f; }},
        {"mission as text", [](auto& s) { s.SetString("curLevel", "abc"); },
         [](auto& g) { return g.curLevel == 0; }},
        {"hero level missing", [](auto& s) { s.DeleteKey("herLevel"); },
         [](auto& g) { return g.herLevel == 1; }},
        {"equipment level as float", [](auto& s) { s.SetFloat("ammoArr1", 3.5f); },
         [](auto& g) { return g.ammoArr[1] == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fm::PreferencesStore store;
        WriteValidSave(store);
        // Runs after the whole valid save is written, so the version still matches and the save is
        // loaded rather than replaced.
        c.edit(store);
        Game game(store);
        game.StartToMap();
        EXPECT_TRUE(c.check(game.gm()));
    }
}

TEST(SavedProgress, ResetKeepsTheVolumesAndSavesANewGame) {
    fm::PreferencesStore store;
    WriteValidSave(store);
    Game game(store);
    game.StartToMap();
    // Changed in memory only and not saved, so the store still holds 0.7 when the reset begins.
    game.gm().musVolume = 0.2f;
    game.gm().Reset_Data();
    ExpectNewGame(game.gm());
    EXPECT_EQ(game.gm().soundVolume, 0.3f);
    // 0.2 shows that the reset saves the volume now in use, not the one last stored.
    EXPECT_EQ(store.GetFloat("musVolume"), 0.2f);
    // The fallback of -1 tells a stored zero from a missing key, which would otherwise look the
    // same.
    EXPECT_EQ(store.GetInt("total_money", -1), 0);
    EXPECT_EQ(store.GetInt("herLevel"), 1);
}

TEST(SavedProgress, LanguageFollowsTheDeviceAtEveryStart) {
    // Only the language part decides, whether the region follows after "_" or "-": "be-BY" counts
    // as "be". Languages outside ru, uk and be get "EN".
    const std::pair<const char*, const char*> cases[] = {
        {"ru", "RU"}, {"uk", "RU"}, {"be", "RU"}, {"ru_RU.UTF-8", "RU"}, {"be-BY", "RU"},
        {"en", "EN"}, {"de", "EN"}, {"kk", "EN"}, {"pl_PL", "EN"},
    };
    // One store serves all the cases on purpose, so anything saved in one start would be seen by
    // the next.
    fm::PreferencesStore store;
    for (auto [device, language] : cases) {
        SCOPED_TRACE(device);
        Game game(store, device);
        game.StartToMap();
        EXPECT_EQ(game.gm().language, language);
        // From the "en" case on, a saved "RU" would show up as a wrong language at the next start.
        game.gm().language = "RU";  // switched in the settings: not saved
    }
}

}  // namespace
