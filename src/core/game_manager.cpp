#include "core/game_manager.h"

#include "audio/sound_manager.h"
#include "core/screen_info.h"
#include "core/state_dump.h"
#include "platform/engine.h"
#include "platform/single_instance.h"
#include "platform/system.h"
#include "platform/tween.h"
#include "platform/ui.h"

GameManager* GameManager::instance = nullptr;

std::string LanguageForDevice() {
    const std::string device = fm::System::Language();
    return device == "ru" || device == "uk" || device == "be" ? "RU" : "EN";
}

// TransitionToScene switches the image on and does not switch it off again, so after a fade it is
// still active but clear. That is why its alpha and a running tween decide here, not its being
// active.
bool TransitionShowing() {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->blackScreen || !gm->blackScreen->object().activeInHierarchy()) return false;
    // The fade to black starts clear: in its first frame it is under way before it shows.
    return gm->blackScreen->color.a > 0.0f || fm::Tweens::IsRunningOn(gm->blackScreen->object());
}

GameManager::~GameManager() {
    fm::ReleaseInstance(*this);
    if (SoundManager* sm = SoundManager::instance; sm && sm->fadeInTo == &musVolume) sm->fadeInTo = nullptr;
}

void GameManager::OnCreated() {
    // "Loader" opened again makes a second one, which goes.
    fm::ClaimInstance(*this);
}

// ---- start-up steps

void GameManager::Preloader_1() {
    language = LanguageForDevice();
    isFromBattle = isChange = isPlay = isMachine = isStageComplete = false;
    soundVolume = 0.5f;
    musVolume = 0.5f;
    // Must be set before Init_Data runs: it is compared with the stored version, and a mismatch
    // resets the progress.
    numSave = 5;
    groundY = -2.5f;
    camPosX = 0;
    deltaX = 0;
    freeExp = 0;
    // The zeros only give the arrays their sizes; Init_Data fills in the real levels and prices in
    // the next step.
    upgradeArr.assign(7, 0);
    ammoArr.assign(6, 0);
    pricesArr.assign(6, 0);

    // Table lengths are also limits for loaded progress. The 20 prices allow equipment levels 0 to
    // 19, but the four zeros that end `hp` stop the health slot at level 15, the last one with hit
    // points (10000).
    priceSet_1 = {50,   100,  200,  350,  500,   800, 1000, 1400, 2000, 2500,
                  3000, 4000, 5000, 6000, 70000, 100, 100,  100,  100,  100};
    // The upgrade tables have four entries each, so a loaded upgrade level is at most 3.
    // Lengthening one of them raises that limit for its slot.
    gun_delay = {60, 80, 100, 120};
    gun_damage = {50,  60,  70,  80,  90,  100, 110, 120, 130, 140,
                  150, 160, 170, 180, 190, 200, 210, 220, 230, 250};
    hp = {600,  700,  800,  1100, 2500, 3000,  3500, 4000, 4500, 5000,
          5500, 6000, 6500, 7500, 8500, 10000, 0,    0,    0,    0};
    knife_damage = {200, 500, 700, 1000};
    machine_damage = {50, 70, 90, 110};
    dog_damage = {200, 500, 700, 1000};
    grenade_damage = {300, 500, 700, 1000};
    bullet_protection = {0.1f, 0.2f, 0.3f, 0.4f};
    explosion_protection = {0.1f, 0.2f, 0.3f, 0.4f};
    // The three enemy tables have one entry per mission and are read by curLevel. In mission 0
    // enemies have 10 hit points, do no damage and pay nothing; in mission 1 the base values are
    // 120, 20 and 5.
    en_hp_arr = {10,  120, 120, 150, 150, 200, 200, 350, 350, 400,
                 400, 500, 500, 600, 600, 700, 700, 800, 800, 800};
    en_dam_arr = {0, 20, 20, 30, 30, 50, 50, 90, 90, 110, 110, 130, 130, 150, 150, 180, 180, 180, 180, 180};
    en_reward_arr = {0, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 21, 13, 25, 28, 32, 35, 38, 100};
}

void GameManager::Preloader_2() {
    fm::Tweens::Init();
    Init_Data();
}

void GameManager::Preloader_3() {
    if (auto* SM = SoundManager::instance) {
        SM->InitSoundVolume(soundVolume);
        SM->InitMusicVolume(musVolume);
    }
}

void GameManager::Preloader_4() {}

void GameManager::Preloader_5() {}

// ---- scene transitions

void GameManager::TransitionToScene(std::string txt, float time) {
    if (auto* SM = SoundManager::instance) SM->Init_FadeOut();
    sceenName = std::move(txt);
    // Both steps run directly here, so the music still gets chosen although no tween is there to
    // call SceneComplete.
    if (!blackScreen) {  // content without the black image: load at once
        LoadScene();
        SceneComplete();
        return;
    }
    fm::Image& black = *blackScreen;
    black.object().SetActive(true);
    const fm::Color c = black.color;
    const fm::Color opaque{c.r, c.g, c.b, 1.0f};
    const fm::Color clear{c.r, c.g, c.b, 0.0f};
    // Both tweens are started now and overlap only in waiting. With `time` 0.5 the screen is black
    // and the scene loads at 0.5 s, the fade back starts at 1.5 s, and the music starts at 2 s.
    // Capturing `this` works across the load because the instance survives it.
    fm::Tweens::ColorTo(black, c, opaque, 0.5f).OnComplete([this] { LoadScene(); });
    // Starts from black: by then the first fade has long finished.
    fm::Tweens::ColorTo(black, opaque, clear, 0.5f).SetDelay(time + 1.0f).OnComplete([this] {
        SceneComplete();
    });
}

void GameManager::LoadScene() {
    fm::LoadScene(sceenName);
}

void GameManager::SceneComplete() {
    auto* SM = SoundManager::instance;
    if (!SM) return;
    if (sceenName == "Map" || sceenName == "Ammo" || sceenName == "Upgrade")
        SM->PlayMusic(Sound::MenuMusic);
    else
        SM->PlayMusic(Sound::BattleMusic);
}

void GameManager::ShowPopInfo(std::string txt) {
    if (screenInfo) screenInfo->ShowInfo(std::move(txt));
}

// ---- what --dump-state shows of it

namespace {
// The instance is looked up at each dump, since this object is built before any scene exists.
// Without an instance no keys are written. The keys also feed the state hash, so adding or
// renaming one changes it.
const StateContributor kDump("GameManager", [](nlohmann::json& out) {
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    out["sceenName"] = gm->sceenName;
    out["language"] = gm->language;
    out["soundVolume"] = JsonFloat(gm->soundVolume);
    out["musVolume"] = JsonFloat(gm->musVolume);
    out["numSave"] = gm->numSave;
    out["groundY"] = JsonFloat(gm->groundY);
    out["camPosX"] = JsonFloat(gm->camPosX);
    out["deltaX"] = JsonFloat(gm->deltaX);
    out["playerPos"] = {JsonFloat(gm->playerPos.x), JsonFloat(gm->playerPos.y), JsonFloat(gm->playerPos.z)};
    out["isChange"] = gm->isChange;
    out["isPlay"] = gm->isPlay;
    out["isMachine"] = gm->isMachine;
    out["isStageComplete"] = gm->isStageComplete;
    out["isFromBattle"] = gm->isFromBattle;
    out["upgradeArr"] = gm->upgradeArr;
    out["ammoArr"] = gm->ammoArr;
    out["pricesArr"] = gm->pricesArr;
    out["curLevel"] = gm->curLevel;
    out["total_money"] = gm->total_money;
    out["cur_money"] = gm->cur_money;
    out["stars"] = gm->stars;
    out["herLevel"] = gm->herLevel;
    out["herExp"] = gm->herExp;
    out["freeExp"] = gm->freeExp;
    out["num_ammo"] = gm->num_ammo;
    out["max_enemies"] = gm->max_enemies;
    out["cur_enemies"] = gm->cur_enemies;
    out["priceSet_1"] = gm->priceSet_1;
    out["gun_delay"] = gm->gun_delay;
    out["gun_damage"] = gm->gun_damage;
    out["hp"] = gm->hp;
    out["knife_damage"] = gm->knife_damage;
    out["machine_damage"] = gm->machine_damage;
    out["dog_damage"] = gm->dog_damage;
    out["grenade_damage"] = gm->grenade_damage;
    out["bullet_protection"] = JsonFloats(gm->bullet_protection);
    out["explosion_protection"] = JsonFloats(gm->explosion_protection);
    out["en_hp_arr"] = gm->en_hp_arr;
    out["en_dam_arr"] = gm->en_dam_arr;
    out["en_reward_arr"] = gm->en_reward_arr;
});
}  // namespace
