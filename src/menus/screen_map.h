// The mission map (scene "Map"), the hub between battles: the twenty missions along their route, the
// won marks and the helicopter on the next mission, money and stars, and the attack, equipment and
// upgrade buttons with their markers for something affordable.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace fm {
class UIText;
}

class GameManager;
class SoundManager;

class ScreenMap : public fm::Script {
  public:
    GameManager* GM = nullptr;
    SoundManager* SM = nullptr;
    fm::Ref<fm::SceneObject> helic;  // the helicopter, placed on the next mission
    fm::Ref<fm::SceneObject> btnEquipment;
    fm::Ref<fm::SceneObject> btnUpgrade;
    fm::Ref<fm::SceneObject> indic1;  // something on the equipment screen is affordable
    fm::Ref<fm::SceneObject> indic2;  // some upgrade is affordable
    fm::Ref<fm::SceneObject> btnAttack;
    std::vector<fm::Ref<fm::SceneObject>> btnsArr;  // the twenty mission buttons, in mission order
    fm::Ref<fm::UIText> numStarsTxt;
    fm::Ref<fm::UIText> numMoneyTxt;
    fm::Ref<fm::UIText> nameTxt;  // the next mission
    fm::Ref<fm::UIText> equipmentTxt;
    fm::Ref<fm::UIText> upgradeTxt;
    fm::Ref<fm::UIText> attackTxt;
    bool isQuite = false;  // the scene is being left: the three buttons do nothing more

    // What keeps mission n from starting, as the pop-up tells it to the player (every problem goes to the
    // log), or nothing when it can start. The missions are content, which builds on the menus, so the
    // scene registration sets this (content/scenes.cpp); unset, every mission starts.
    using MissionCheck = std::function<std::optional<std::string>(int n)>;
    static inline MissionCheck checkMission;

    // The guard: without GameManager the game goes to "Loader" instead.
    void OnCreated() override;
    // The opening steps; from a battle, the advert driver is asked for an advert.
    void OnFirstFrame() override;

    void StartLevel();
    // What the attack button sets before a battle leaves the map: the battle's counters and the return
    // to the map that counts towards an advert. A mission started again for its author sets the same.
    static void ReadyBattle(GameManager& gm);
    void OpenAmmo();
    void OpenUpgrade();
    void Temp_Save();
    void UpdateBtns();
    void CheckPrices();
    void Translate();
};
