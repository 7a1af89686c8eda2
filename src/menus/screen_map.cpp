#include "menus/screen_map.h"

#include <string>

#include "ads/admob.h"
#include "audio/sound_manager.h"
#include "core/campaign.h"
#include "core/game_manager.h"
#include "core/scene_guard.h"
#include "core/state_dump.h"
#include "core/texts.h"
#include "menus/btn_level.h"
#include "platform/engine.h"
#include "platform/ui.h"

void ScreenMap::OnCreated() {
    if (NoGameManager(*this)) return;
}

void ScreenMap::OnFirstFrame() {
    GM = GameManager::instance;
    SM = SoundManager::instance;
    if (!GM) return;
    // A scene left with time stopped would otherwise hand its zero scale on to the map.
    fm::Time::SetTimeScale(1);
    GM->enemiesArr.clear();
    isQuite = false;
    // Before the first mission is won only the attack button is offered.
    if (GM->curLevel == 0) {
        if (btnEquipment) btnEquipment->SetActive(false);
        if (btnUpgrade) btnUpgrade->SetActive(false);
    }
    if (numMoneyTxt) numMoneyTxt->text = std::to_string(GM->total_money);
    if (numStarsTxt) numStarsTxt->text = std::to_string(GM->stars);
    CheckPrices();
    UpdateBtns();
    // StartLevel sets this flag. It is cleared even when there is no advert driver, so coming back
    // from the equipment or upgrade screen asks for no advert.
    if (GM->isFromBattle) {
        if (Admob::instance) Admob::instance->ShowInterstitial();
        GM->isFromBattle = false;
    }
}

// Both markers are hidden first and lit again only if something qualifies, so a repeated call also
// takes back a marker that no longer holds.
void ScreenMap::CheckPrices() {
    if (!GM) return;
    if (indic1) {
        indic1->SetActive(false);
        // Entries below 1 are no offers and are skipped: with 300 money, prices 0, 500 and 250
        // light the marker through the 250.
        for (int p : GM->pricesArr)
            if (p >= 1 && p <= GM->total_money) {
                indic1->SetActive(true);
                break;
            }
    }
    if (indic2) {
        // With 2 stars a slot at level 0 lights it (cost 2), one at level 1 does not (cost 3); a
        // slot at -1 needs a single star.
        indic2->SetActive(false);
        // The next level L + 1 of a slot costs L + 2 stars; a slot at level 3 has none.
        for (int L : GM->upgradeArr)
            if (L >= -1 && L <= 2 && GM->stars >= L + 2) indic2->SetActive(true);
    }
}

void ScreenMap::UpdateBtns() {
    if (!GM) return;
    // Every mission won: no next mission for the helicopter to mark, but the shops stay open and the
    // attack plays the last battle again.
    if (GM->curLevel >= kMissionCount && helic) helic->SetActive(false);
    for (int n = 0; n < kMissionCount && n < static_cast<int>(btnsArr.size()); ++n) {
        fm::SceneObject* button = btnsArr[static_cast<size_t>(n)].get();
        BtnLevel* b = button ? button->GetComponent<BtnLevel>() : nullptr;
        if (!b) continue;
        if (n < GM->curLevel) {
            b->Complete();
        } else {
            b->NotComplete();
            if (n == GM->curLevel && helic) helic->SetPosition(button->position());
        }
    }
    Translate();
}

void ScreenMap::StartLevel() {
    if (isQuite || !GM) return;
    Click();
    // The battlefield is read and checked before anything changes: with a bad file the map stays as it
    // is, nothing is saved, and the player is told what is wrong.
    const int n = MissionToPlay(GM->curLevel);
    if (checkMission) {
        if (std::optional<std::string> why = checkMission(n)) {
            GM->ShowPopInfo(std::move(*why));
            return;
        }
    }
    isQuite = true;
    ReadyBattle(*GM);
    GM->TransitionToScene("Stage_" + std::to_string(n), 0.4f);
}

void ScreenMap::ReadyBattle(GameManager& gm) {
    gm.isFromBattle = true;
    gm.freeExp = 0;
    gm.max_enemies = 0;
    gm.cur_enemies = 0;
    gm.camPosX = 0;
    gm.isPlay = true;
}

void ScreenMap::OpenAmmo() {
    if (isQuite || !GM) return;
    isQuite = true;
    Click();
    GM->TransitionToScene("Ammo", 0.2f);
}

void ScreenMap::OpenUpgrade() {
    if (isQuite || !GM) return;
    isQuite = true;
    Click();
    GM->TransitionToScene("Upgrade", 0.2f);
}

void ScreenMap::Temp_Save() {
    if (GM) GM->SaveData();
}

void ScreenMap::Translate() {
    if (!GM) return;
    if (!Speaks(GM->language)) return;
    auto set = [](const fm::Ref<fm::UIText>& label, std::string text) {
        if (label) label->text = std::move(text);
    };
    // Every mission won: no next mission to name.
    set(nameTxt, GM->curLevel >= kMissionCount ? Tr("map.campaignWon")
                                               : Tr("map.mission", {{"n", std::to_string(GM->curLevel)}}));
    set(equipmentTxt, Tr("map.equipment"));
    set(upgradeTxt, Tr("map.upgrade"));
    set(attackTxt, Tr("map.attack"));
}

// ---- what --dump-state shows of it: the counters and the two markers as the player sees them

namespace {
// The map is looked up on the camera at each call instead of being kept, and a scene without it
// adds no entry.
const StateContributor kDump("ScreenMap", [](nlohmann::json& out) {
    fm::SceneObject* camera = fm::FindWithTag("MainCamera");
    const ScreenMap* map = camera ? camera->GetComponent<ScreenMap>() : nullptr;
    if (!map) return;
    const auto text = [](const fm::Ref<fm::UIText>& label) { return label ? label->text : ""; };
    // Also false when the marker itself is on but a parent is hidden.
    const auto shown = [](const fm::Ref<fm::SceneObject>& o) { return o && o->activeInHierarchy(); };
    out["ScreenMap"] = {{"numMoneyTxt", text(map->numMoneyTxt)},
                        {"numStarsTxt", text(map->numStarsTxt)},
                        {"nameTxt", text(map->nameTxt)},
                        {"indic1", shown(map->indic1)},
                        {"indic2", shown(map->indic2)}};
});
}  // namespace
