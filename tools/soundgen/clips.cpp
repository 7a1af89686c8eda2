#include "soundgen/clips.h"

#include <array>

#include "audio/sound_files.h"
#include "soundgen/effects.h"
#include "soundgen/level.h"
#include "soundgen/music.h"

namespace fm::soundgen {

std::span<const ClipRecipe> Clips() {
    // In sound-id order; each takes its file name from the same place in kSoundFiles.
    static const std::array<ClipRecipe, kSoundFiles.size()> kClips = [] {
        std::array<ClipRecipe, kSoundFiles.size()> clips = {{
            {nullptr, MenuMusic, true, 0.0},
            {nullptr, BattleMusic, true, 0.0},
            {nullptr, KnifeThrow, false, 0.03},
            {nullptr, ButtonClick, false, 0.01},
            {nullptr, [] { return PistolShot(0); }, false, 0.08},
            {nullptr, [] { return PistolShot(1); }, false, 0.1},
            {nullptr, [] { return PistolShot(2); }, false, 0.12},
            {nullptr, [] { return PistolShot(3); }, false, 0.15},
            {nullptr, [] { return DeathCry(0); }, false, 0.05},
            {nullptr, [] { return DeathCry(1); }, false, 0.05},
            {nullptr, Reload, false, 0.05},
            {nullptr, RifleShot, false, 0.3},
            {nullptr, Explosion, false, 0.4},
            {nullptr, MachineGunPutAway, false, 0.05},
            {nullptr, MachineGunShot, false, 0.05},
            {nullptr, DogBarks, false, 0.05},
            {nullptr, GrenadePin, false, 0.1},
            {nullptr, HeroGrenadeExplosion, false, 0.6},
            {nullptr, [] { return EnemyMachineGun(0); }, false, 0.1},
            {nullptr, [] { return EnemyMachineGun(1); }, false, 0.1},
            {nullptr, [] { return EnemyMachineGun(2); }, false, 0.12},
            {nullptr, [] { return OutcomeCall(0); }, false, 0.4},
            {nullptr, [] { return OutcomeCall(1); }, false, 0.4},
            {nullptr, [] { return OutcomeCall(2); }, false, 0.3},
        }};
        for (size_t i = 0; i < clips.size(); ++i) clips[i].fileName = kSoundFiles[i];
        return clips;
    }();
    return kClips;
}

Buffer RenderClip(const ClipRecipe& recipe) {
    Buffer clip = recipe.render();
    // Comes before the fades, since shifting the clip afterwards would lift its faded ends off
    // zero.
    RemoveDc(clip, recipe.music);
    if (recipe.music) {
        Normalise(clip, kMusicLoudnessDb, kCeilingDb);
    } else {
        // 1 ms in keeps the attack of a shot; the fade out catches whatever the room still rings.
        ApplyEdgeFades(clip, 0.001, recipe.fadeOutSeconds);
        // Levelled last, because the fades change the loudness being measured.
        Normalise(clip, kEffectLoudnessDb, kCeilingDb);
    }
    return clip;
}

}  // namespace fm::soundgen
