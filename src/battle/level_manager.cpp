#include "battle/level_manager.h"

#include <cmath>
#include <string>

#include "audio/sound_manager.h"
#include "battle/player.h"
#include "core/comfort.h"
#include "core/game_manager.h"
#include "core/scene_guard.h"
#include "platform/engine.h"

namespace {
constexpr float kShakeAmplitude = 0.15f, kShakeFade = 0.01f, kShakeEnd = 0.001f;
constexpr float kTutorialAfter = 5.0f;  // seconds of game time into mission 0
}  // namespace

void LevelManager::OnCreated() {
    if (NoGameManager(*this)) return;
}

void LevelManager::OnFirstFrame() {
    GM = GameManager::instance;
    if (!GM) return;
    GM->LM = fm::Ref<LevelManager>(this);
    GM->isStageComplete = false;
    if (fm::SceneObject* stop = fm::FindWithTag("StopLine")) maxDistance = stop->position().x;
    if (arrow) arrow->SetLocalPosition({posArroow.x, posArroow.y, 0});
    if (SoundManager::instance) SoundManager::instance->InitLevel();
    UpdateMoney();
    StartRoutine("Progress", Progress());
    if (GM->curLevel == 0) {
        timer = fm::Time::time() + kTutorialAfter;
        StartRoutine("Tutorial", Tutorial());
    }
}

void LevelManager::OnFrame() {
    if (!GM) return;
    HandOnHeroPosition();
    if (isFollow && player) {
        camPos.x = player->position().x + kLead;
        GM->camPosX = camPos.x;
        if (camPos.x >= maxDistance) isFollow = false;
    }
    if (isShake) {
        camPos.y = std::sin(ang) * ampletuda;
        ang += 1;
        ampletuda -= kShakeFade;
        if (ampletuda < kShakeEnd) {
            camPos.y = 0;
            isShake = false;
        }
    }
    // With screen shake off the shake still runs its course; the camera just does not move with it.
    object().SetPosition(Comfort::Get().screenShake ? camPos : fm::Vec3{camPos.x, 0, camPos.z});
}

void LevelManager::HandOnHeroPosition() {
    const Player* hero = player ? player->GetComponent<Player>() : nullptr;
    if (!hero || !hero->IsActive() || !hero->isAlive) return;  // a fallen hero is no longer aimed at
    const fm::Vec3 at = player->position();
    GM->playerPos = {at.x, at.y - Player::kAimBelowCentre, Player::kLineZ};
}

void LevelManager::Start_follow() {
    isFollow = true;
}

void LevelManager::Stop_follow() {
    isFollow = false;
}

void LevelManager::UpdateMoney() {
    if (GM && moneyNum) moneyNum->text = std::to_string(GM->total_money + GM->cur_money);
}

void LevelManager::Shake() {
    if (isShake) return;
    isShake = true;
    ang = 0;
    ampletuda = kShakeAmplitude;
}

void LevelManager::OpenRepotr() {
    if (SoundManager::instance) SoundManager::instance->Init_FadeOut();
    if (GM) GM->isPlay = false;
    if (report) report->SetActive(true);
}

void LevelManager::Free_level() {
    if (GM) GM->enemiesArr.clear();
}

fm::Routine LevelManager::Progress() {
    for (;;) {
        // Halfway to the end line gives 5 + 0.5 * 230 = 120. The guard avoids a division by zero.
        if (maxDistance != 0) posArroow.x = kArrowStart + GM->camPosX / maxDistance * kArrowSpan;
        if (arrow) arrow->SetLocalPosition({posArroow.x, posArroow.y, 0});
        co_await fm::Wait(1.0f);
    }
}

fm::Routine LevelManager::Tutorial() {
    for (;;) {
        if (fm::Time::time() > timer) {
            if (fm::SceneObject* panel = fm::ObjectOf(tutorial)) {
                panel->SetActive(true);
                panel->SendOperation("Open");
            }
            co_return;
        }
        co_await fm::Wait(0.5f);
    }
}
