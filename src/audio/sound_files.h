// The sound manager's clips, in sound-id order: a sound id is the index here. tools/ synthesises
// exactly these files at build time (its CMakeLists reads the names from this file), the loader gives
// them to the sound manager, and the sound tests check each.
#pragma once

#include <array>

inline constexpr std::array<const char*, 21> kSoundFiles = {
    "00_menu_music.wav",   "01_battle_music.wav",     "02_knife_throw.wav",
    "03_click.wav",        "04_pistol_0.wav",         "05_pistol_1.wav",
    "06_pistol_2.wav",     "07_pistol_3.wav",         "08_death_cry_1.wav",
    "09_death_cry_2.wav",  "10_reload.wav",           "11_rifle.wav",
    "12_explosion.wav",    "13_machine_gun_away.wav", "14_machine_gun_shot.wav",
    "15_dog_released.wav", "16_grenade_aim.wav",      "17_hero_grenade_explosion.wav",
    "18_enemy_mg_1.wav",   "19_enemy_mg_2.wav",       "20_enemy_mg_3.wav",
};
