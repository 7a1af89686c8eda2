// The sound manager's clips, in sound-id order: a sound id is the index here, and `Sound` names each
// id, both made from the one list below. tools/ synthesises exactly these files at build time (its
// CMakeLists reads the names from this file), the loader gives them to the sound manager, and the sound
// tests check each.
#pragma once

#include <array>

// Each clip: its name in code and its file.
#define FM_SOUND_CLIPS(CLIP)                                    \
    CLIP(MenuMusic, "00_menu_music.wav")                        \
    CLIP(BattleMusic, "01_battle_music.wav")                    \
    CLIP(KnifeThrow, "02_knife_throw.wav")                      \
    CLIP(Click, "03_click.wav")                                 \
    CLIP(Pistol0, "04_pistol_0.wav")                            \
    CLIP(Pistol1, "05_pistol_1.wav")                            \
    CLIP(Pistol2, "06_pistol_2.wav")                            \
    CLIP(Pistol3, "07_pistol_3.wav")                            \
    CLIP(DeathCry1, "08_death_cry_1.wav")                       \
    CLIP(DeathCry2, "09_death_cry_2.wav")                       \
    CLIP(Reload, "10_reload.wav")                               \
    CLIP(Rifle, "11_rifle.wav")                                 \
    CLIP(Explosion, "12_explosion.wav")                         \
    CLIP(MachineGunAway, "13_machine_gun_away.wav")             \
    CLIP(MachineGunShot, "14_machine_gun_shot.wav")             \
    CLIP(DogReleased, "15_dog_released.wav")                    \
    CLIP(GrenadeAim, "16_grenade_aim.wav")                      \
    CLIP(HeroGrenadeExplosion, "17_hero_grenade_explosion.wav") \
    CLIP(EnemyMachineGun1, "18_enemy_mg_1.wav")                 \
    CLIP(EnemyMachineGun2, "19_enemy_mg_2.wav")                 \
    CLIP(EnemyMachineGun3, "20_enemy_mg_3.wav")                 \
    CLIP(MissionWon, "21_mission_won.wav")                      \
    CLIP(MissionLost, "22_mission_lost.wav")                    \
    CLIP(MissionLeft, "23_mission_left.wav")

// A sound id by what it is: `SM->PlaySound(Sound::Click)`.
enum class Sound : int {
#define FM_SOUND_NAME(name, file) name,
    FM_SOUND_CLIPS(FM_SOUND_NAME)
#undef FM_SOUND_NAME
};

inline constexpr std::array kSoundFiles = {
#define FM_SOUND_FILE(name, file) file,
    FM_SOUND_CLIPS(FM_SOUND_FILE)
#undef FM_SOUND_FILE
};

constexpr int SoundId(Sound s) {
    return static_cast<int>(s);
}
