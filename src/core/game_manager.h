// The state of a whole run: saved progress, language, balance tables, the battle under way, and the
// scene transitions. One instance lives from the start-up scene "Loader" to the end of the application.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace fm {
class Image;
}

class LevelManager;
class ScreenInfo;
class Player;
class Pool;
class E_Base;

class GameManager : public fm::Script {
  public:
    // The live instance: the first one created; later ones destroy their own scene object.
    static GameManager* instance;

    fm::Ref<LevelManager> LM;        // the battle's level controller; empty outside battles
    fm::Ref<ScreenInfo> screenInfo;  // the pop-up panel (content)
    fm::Ref<fm::Image> blackScreen;  // the full-screen black image of the transitions (content)
    std::string sceenName;           // the scene the transition under way loads
    std::string language;            // "RU" or "EN"
    float soundVolume = 0;           // 0..1
    float musVolume = 0;             // 0..1
    int numSave = 0;                 // version of the saved progress: 5
    float groundY = 0;               // world y of the battlefield's ground
    float camPosX = 0;               // world x of the battle camera
    float deltaX = 0;                // offset found by the camera fit
    fm::Vec3 playerPos;              // where enemies aim
    bool isChange = false;           // enemiesArr changed: the hero picks his target again
    bool isPlay = false;             // the battle runs
    bool isMachine = false;          // the hero fires the machine gun
    bool isStageComplete = false;    // the hero passed the end line
    bool isFromBattle = false;       // the map was left for a battle
    std::vector<int> upgradeArr;     // 7 upgrade levels, -1 = not bought
    std::vector<int> ammoArr;        // 6 equipment levels
    std::vector<int> pricesArr;      // 6 prices of the next equipment level, -1 = not available
    int curLevel = 0;                // next mission, 0..20 (20: all done)
    int total_money = 0;
    int cur_money = 0;  // earned in the battle under way
    int stars = 0;
    int herLevel = 0;
    int herExp = 0;
    int freeExp = 0;  // earned in the battle under way, not yet counted
    int num_ammo = 0;
    int max_enemies = 0;
    int cur_enemies = 0;
    fm::Ref<Player> player;
    std::vector<fm::Ref<E_Base>> enemiesArr;  // active enemies, in order of activation
    fm::Ref<Pool> pool;

    // Balance tables, built by Preloader_1 and never written afterwards.
    std::vector<int> priceSet_1;
    std::vector<int> gun_delay;
    std::vector<int> gun_damage;
    std::vector<int> hp;
    std::vector<int> knife_damage;
    std::vector<int> machine_damage;
    std::vector<int> dog_damage;
    std::vector<int> grenade_damage;
    std::vector<float> bullet_protection;
    std::vector<float> explosion_protection;
    std::vector<int> en_hp_arr;
    std::vector<int> en_dam_arr;
    std::vector<int> en_reward_arr;

    ~GameManager() override;
    void OnCreated() override;

    // The start-up steps, in this order (ScreenLoader runs them).
    void Preloader_1();
    void Preloader_2();
    void Preloader_3();
    void Preloader_4();
    void Preloader_5();

    // Saved progress.
    void Init_Data();
    void LoadData();
    void SaveData();
    void Reset_Data();

    // Scene transitions: fade to black, load `txt`, stay black `time` + 1 s, fade back, start the music.
    void TransitionToScene(std::string txt, float time);
    void LoadScene();
    void SceneComplete();
    void ShowPopInfo(std::string txt);
};

// True while the black image of a scene transition is over the screen: from the first frame of the fade
// to black to the end of the fade back.
bool TransitionShowing();

// "RU" for a Russian, Ukrainian or Belarusian device, otherwise "EN".
std::string LanguageForDevice();

// The seven upgrade slots of upgradeArr, in order; the upgrade icons are numbered by them too.
enum class Slot { Gun, MachineGun, Knife, Dog, Grenade, LightArmour, HeavyArmour };
constexpr int SlotIndex(Slot s) {
    return static_cast<int>(s);
}

// A balance-table entry with the index kept inside the table: a level out of range reads the nearest end.
// An empty table reads as zero.
template <class T>
T TableAt(const std::vector<T>& table, int index) {
    if (table.empty()) return T{};
    if (index < 0) return table.front();
    if (static_cast<size_t>(index) >= table.size()) return table.back();
    return table[static_cast<size_t>(index)];
}

// A slot of one of the level arrays (upgradeArr, ammoArr, pricesArr), or null when the array has no such
// slot: a row or button set to a slot the array lacks reads and changes nothing.
inline int* SlotAt(std::vector<int>& levels, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= levels.size()) return nullptr;
    return &levels[static_cast<size_t>(slot)];
}

// The level bought of upgrade slot `s` (-1: not bought), read as TableAt reads.
inline int UpgradeLevel(const std::vector<int>& upgradeArr, Slot s) {
    return TableAt(upgradeArr, SlotIndex(s));
}
