#include "soundgen/clips.h"

#include <array>

#include "soundgen/effects.h"
#include "soundgen/level.h"
#include "soundgen/music.h"

namespace fm::soundgen {

std::span<const ClipRecipe> Clips() {
    static const std::array<ClipRecipe, 21> kClips = {{
        {"00_menu_music.wav", MenuMusic, true, 0.0},
        {"01_battle_music.wav", BattleMusic, true, 0.0},
        {"02_knife_throw.wav", KnifeThrow, false, 0.03},
        {"03_click.wav", ButtonClick, false, 0.01},
        {"04_pistol_0.wav", [] { return PistolShot(0); }, false, 0.08},
        {"05_pistol_1.wav", [] { return PistolShot(1); }, false, 0.1},
        {"06_pistol_2.wav", [] { return PistolShot(2); }, false, 0.12},
        {"07_pistol_3.wav", [] { return PistolShot(3); }, false, 0.15},
        {"08_death_cry_1.wav", [] { return DeathCry(0); }, false, 0.05},
        {"09_death_cry_2.wav", [] { return DeathCry(1); }, false, 0.05},
        {"10_reload.wav", Reload, false, 0.05},
        {"11_rifle.wav", RifleShot, false, 0.3},
        {"12_explosion.wav", Explosion, false, 0.4},
        {"13_machine_gun_away.wav", MachineGunPutAway, false, 0.05},
        {"14_machine_gun_shot.wav", MachineGunShot, false, 0.05},
        {"15_dog_released.wav", DogBarks, false, 0.05},
        {"16_grenade_aim.wav", GrenadePin, false, 0.1},
        {"17_hero_grenade_explosion.wav", HeroGrenadeExplosion, false, 0.6},
        {"18_enemy_mg_1.wav", [] { return EnemyMachineGun(0); }, false, 0.1},
        {"19_enemy_mg_2.wav", [] { return EnemyMachineGun(1); }, false, 0.1},
        {"20_enemy_mg_3.wav", [] { return EnemyMachineGun(2); }, false, 0.12},
    }};
    return kClips;
}

Buffer RenderClip(const ClipRecipe& recipe) {
    Buffer clip = recipe.render();
    RemoveDc(clip, recipe.music);
    if (recipe.music) {
        Normalise(clip, kMusicLoudnessDb, kCeilingDb);
    } else {
        // 1 ms in keeps the attack of a shot; the fade out catches whatever the room still rings.
        ApplyEdgeFades(clip, 0.001, recipe.fadeOutSeconds);
        Normalise(clip, kEffectLoudnessDb, kCeilingDb);
    }
    return clip;
}

}  // namespace fm::soundgen
