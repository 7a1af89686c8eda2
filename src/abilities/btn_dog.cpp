#include "abilities/btn_dog.h"

#include <string>

#include "audio/sound_manager.h"
#include "battle/player.h"
#include "core/game_manager.h"
#include "enemies/e_base.h"
#include "platform/random.h"

// ---- the button

void Btn_Dog::OnFirstFrame() {
    GM = GameManager::instance;
    SM = SoundManager::instance;
    if (!GM || !ability_.Open(*GM)) return;
    num = TableAt(GM->ammoArr, kAmmoSlot) + 1;
    ability_.ShowCount(num);
}

void Btn_Dog::CreateDog() {
    // Nothing is sent while the battle stands still (a panel is over it).
    if (!isAvaliable || num <= 0 || !GM || !GM->isPlay) return;
    if (SM) SM->PlaySound(Sound::DogReleased);
    num -= 1;
    ability_.Spend(*GM, num);
    if (dogPref) fm::Instantiate(dogPref);
}

// ---- the dog

void Dog::OnFirstFrame() {
    GM = GameManager::instance;
    const float camX = GM ? GM->camPosX : 0.0f;
    posVec3 = {camX - kStartBehind, kRunY, fm::Random::Range(5.0f, 6.0f)};
    object().SetPosition(posVec3);
    id = GM ? TableAt(GM->upgradeArr, Btn_Dog::kSlot) : 0;
    if (clip) clip->Play("Dog" + std::to_string(id) + "Run");
}

void Dog::OnFrame() {
    const float camX = GM ? GM->camPosX : 0.0f;
    // Only the right side is tested, so starting 11 units to the left does not remove the dog.
    if (object().position().x - camX > kGoneAhead) fm::Destroy(object());
}

void Dog::OnStep() {
    // After a bite the speed climbs from -0.15 by 0.01 a step: about 15 steps to stop backing up,
    // about 35 to full speed.
    curSpeed = curSpeed < maxSpeed ? curSpeed + kAccel : maxSpeed;
    posVec3.x += curSpeed;
    object().SetPosition(posVec3);
}

void Dog::OnTriggerEnter(fm::TriggerArea& other) {
    if (numAttack <= 0 || other.object().tag != "Enemy") return;
    if (auto* enemy = other.object().GetComponent<E_Base>()) {
        const int damage = GM && GM->player ? GM->player->dam_dog : 0;
        // Integer division drops the remainder: damage 23 gives 4 a bite.
        enemy->DamKnife(damage / kBites);
    }
    curSpeed = kSpringBack;
    numAttack -= 1;
}
