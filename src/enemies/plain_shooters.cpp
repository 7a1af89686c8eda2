/*
 * Fills in the sound and animation steps of the plain enemy's attack; its timing and damage stay
 * in E_Base.
 */
#include "enemies/plain_shooters.h"

#include "audio/sound_manager.h"

void En_1::SoundAttack() {
    if (SM) SM->Gun_3();
}

void Enemy3_rifle::SoundAttack() {
    if (SM) SM->Rifle_1();
}

void Enemy3_rifle::PlayAnimation() {
    if (animationGun) animationGun->Play("Rifle");
}

void Enemy5_molotov::PlayAnimation() {
    if (animationGun) animationGun->Play("Molotov");
}
