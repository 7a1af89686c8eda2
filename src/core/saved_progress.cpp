// GameManager's saved progress: 29 keys of the preferences store, version key "numSave" = 5.
#include <algorithm>
#include <string>

#include "core/campaign.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace {

// Money, stars and experience stay below this, so adding a battle's earnings never overflows an int.
constexpr int kMaxCount = 1'000'000'000;
constexpr int kMaxHeroLevel = 999;

int LastIndex(const auto& table) {
    return static_cast<int>(table.size()) - 1;
}

// Like std::clamp, but defined when the tables are missing and `hi` falls below `lo`: then `lo`.
int Clamp(int v, int lo, int hi) {
    return std::max(lo, std::min(v, hi));
}

// The highest equipment level that every table its slot selects can serve. Health also needs hit points:
// its table ends in zeros that no row of the shop reaches.
int MaxAmmoLevel(const GameManager& gm, int slot) {
    int top = LastIndex(gm.priceSet_1);
    if (slot == 0) top = std::min(top, LastIndex(gm.gun_damage));
    if (slot == 1) {
        int last = LastIndex(gm.hp);
        while (last > 0 && gm.hp[static_cast<size_t>(last)] <= 0) --last;
        top = std::min(top, last);
    }
    return std::max(top, 0);
}

// Upgrade levels index four-entry tables; the pistol (0) and the knife (2) are always owned.
int MinUpgradeLevel(int slot) {
    return slot == 0 || slot == 2 ? 0 : -1;
}
int MaxUpgradeLevel(const GameManager& gm, int slot) {
    switch (slot) {
        case 0:
            return LastIndex(gm.gun_delay);
        case 1:
            return LastIndex(gm.machine_damage);
        case 2:
            return LastIndex(gm.knife_damage);
        case 3:
            return LastIndex(gm.dog_damage);
        case 4:
            return LastIndex(gm.grenade_damage);
        case 5:
            return LastIndex(gm.bullet_protection);
        default:
            return LastIndex(gm.explosion_protection);
    }
}

std::string Key(const char* field, size_t slot) {
    return field + std::to_string(slot);
}

}  // namespace

void GameManager::Init_Data() {
    fm::PreferencesStore& store = fm::Prefs();
    if (store.HasKey("numSave") && store.GetInt("numSave") == numSave)
        LoadData();
    else
        Reset_Data();
}

// Values are read as stored, then kept in the range the game can use: a damaged or hand-edited file must
// not index a balance table out of range. Anything SaveData writes is already in range and loads unchanged.
void GameManager::LoadData() {
    const fm::PreferencesStore& store = fm::Prefs();
    soundVolume = std::clamp(store.GetFloat("soundVolume"), 0.0f, 1.0f);
    musVolume = std::clamp(store.GetFloat("musVolume"), 0.0f, 1.0f);
    upgradeArr.resize(7);
    ammoArr.resize(6);
    pricesArr.resize(6);
    for (size_t slot = 0; slot < upgradeArr.size(); ++slot) {
        const int s = static_cast<int>(slot);
        upgradeArr[slot] =
            Clamp(store.GetInt(Key("upgradeArr", slot)), MinUpgradeLevel(s), MaxUpgradeLevel(*this, s));
    }
    for (size_t slot = 0; slot < ammoArr.size(); ++slot) {
        ammoArr[slot] =
            Clamp(store.GetInt(Key("ammoArr", slot)), 0, MaxAmmoLevel(*this, static_cast<int>(slot)));
        pricesArr[slot] = Clamp(store.GetInt(Key("pricesArr", slot)), -1, kMaxCount);
    }
    total_money = Clamp(store.GetInt("total_money"), 0, kMaxCount);
    curLevel = Clamp(store.GetInt("curLevel"), 0, kMissionCount);
    stars = Clamp(store.GetInt("stars"), 0, kMaxCount);
    herLevel = Clamp(store.GetInt("herLevel"), 1, kMaxHeroLevel);
    herExp = Clamp(store.GetInt("herExp"), 0, kMaxCount);
}

void GameManager::SaveData() {
    fm::PreferencesStore& store = fm::Prefs();
    store.DeleteAll();
    store.SetInt("numSave", numSave);
    store.SetFloat("soundVolume", soundVolume);
    store.SetFloat("musVolume", musVolume);
    for (size_t slot = 0; slot < upgradeArr.size(); ++slot)
        store.SetInt(Key("upgradeArr", slot), upgradeArr[slot]);
    for (size_t slot = 0; slot < ammoArr.size(); ++slot) {
        store.SetInt(Key("ammoArr", slot), ammoArr[slot]);
        store.SetInt(Key("pricesArr", slot), slot < pricesArr.size() ? pricesArr[slot] : -1);
    }
    store.SetInt("total_money", total_money);
    store.SetInt("curLevel", curLevel);
    store.SetInt("stars", stars);
    store.SetInt("herLevel", herLevel);
    store.SetInt("herExp", herExp);
}

void GameManager::Reset_Data() {
    upgradeArr = {0, -1, 0, -1, -1, -1, -1};
    ammoArr = {0, 0, 3, 0, 0, 0};
    pricesArr = {50, -1, -1, -1, -1, -1};
    curLevel = 0;
    total_money = 0;
    stars = 0;
    herLevel = 1;
    herExp = 0;
    SaveData();
}
