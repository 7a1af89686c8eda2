/*
 * A burst is spread over many frames: each call to Burst fires at most one shot, and numAttack,
 * isSound and timer carry the progress to the next call. The kinds supply the animation state, the
 * sound and the parts to hide or show.
 */
#include "enemies/machine_gunners.h"

#include "audio/sound_manager.h"
#include "battle/player.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace {
constexpr int kBurst = 3;
constexpr float kBetweenShots = 0.2f;  // seconds
}  // namespace

void En_Machingun::Attack() {
    Burst("EMachineGun");
}

void En_Machingun::Burst(const char* state) {
    if (!(timer < fm::Time::time())) return;
    if (!isSound) {
        isSound = true;
        SoundAttack();
        if (animationGun) animationGun->enabled = true;
    }
    if (animationGun) {
        animationGun->Reset();
        animationGun->Play(state);
    }
    // Whole-number division drops the remainder: damage 100 gives three hits of 33, and damage
    // below 3 gives hits of 0.
    if (GM->player) GM->player->DamGun(damage / kBurst);
    numAttack -= 1;
    if (numAttack > 0) {
        timer = fm::Time::time() + kBetweenShots;
    } else {
        numAttack = kBurst;
        isSound = false;
        // With delay 5 and shots at 10.0, 10.2 and 10.4, the next burst may start between about
        // 15.5 and 16.4.
        timer = fm::Time::time() + delay + fm::Random::Range(0.1f, 1.0f);
    }
}

void En_20::SoundAttack() {
    if (SM) SM->MachineGun_2();
}

void En_33::SoundAttack() {
    if (SM) SM->MachineGun_1();
}

void En_28::ExtraInit() {
    ShowPart(door, false);
    ShowPart(bodyAim, false);
    if (fm::SceneObject* bar = HpObject()) bar->SetActive(false);
    ShowPart(leg, false);
    EnablePart(box, false);
}

void En_28::SoundAttack() {
    if (SM) SM->MachineGun_3();
}

fm::Routine En_28::CheckActive() {
    // Everything, the hit area included, appears at the opening, but hits are ignored until the
    // next check makes him active.
    return OpenThenActivate({.distance = 3,
                             .interval = 0.5f,
                             .isOpen = &isOpen,
                             .atOpening = {door, HpObject(), bodyAim, leg},
                             .boxAtOpening = box});
}

void En_31::ExtraInit() {
    ShowPart(car, false);
}

void En_31::Die() {
    ShowPart(car, true);
    E_Base::Die();
}
