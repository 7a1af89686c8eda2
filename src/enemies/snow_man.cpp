/*
 * Gives each gun hit the same fixed damage and turns death into at most eight debris pieces.
 */
#include "enemies/snow_man.h"

#include "audio/sound_manager.h"
#include "battle/debris.h"
#include "core/game_manager.h"

void SnowMan::DamGun(int n) {
    (void)n;
    E_Base::DamGun(kShotDamage);
}

void SnowMan::Die() {
    if (SM) SM->DieMan();
    GM->cur_enemies += 1;
    const fm::Vec3 at = object().position();
    auto burst = [&](const fm::Template& t) {
        if (!t) return;
        fm::SceneObject& piece = fm::Instantiate(t, at);
        // A piece without a GravityObject is still created, but nothing here starts it.
        if (auto* g = piece.GetComponent<GravityObject>()) g->Init();
    };
    for (int i = 0; i < kSnowballs; ++i) burst(snowballPref);
    burst(headPref);
    Free();
}
