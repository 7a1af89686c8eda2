// All music and sound effects, from one list of clips addressed by sound id. One instance lives from
// "Loader" to the end of the application. Its keys in --dump-state are written by core/state_dump.cpp.
#pragma once

#include <vector>

#include "audio/sound_files.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/routine.h"

namespace fm {
class AudioSource;
}

class SoundManager : public fm::Script {
  public:
    fm::Ref<fm::AudioSource> musicSource;
    fm::Ref<fm::AudioSource> channel_1;  // the four ordinary channels, used in turn
    fm::Ref<fm::AudioSource> channel_2;
    fm::Ref<fm::AudioSource> channel_3;
    fm::Ref<fm::AudioSource> channel_4;
    fm::Ref<fm::AudioSource> super_channel;  // the priority channel
    static SoundManager* instance;
    int musName = -1;                   // clip id loaded into musicSource, -1: none
    int id = 1;                         // ordinary channel the next PlaySound uses, 1..4
    std::vector<fm::ClipRef> audioArr;  // every clip, by sound id (content)
    std::vector<float> timeArr;         // per hook: game time before which it stays silent
    // The volume the music fades in to: GameManager's musVolume, which the settings change while it
    // plays. Content points it there; the sound builds on nothing of the game, so it is not looked up.
    const float* fadeInTo = nullptr;

    ~SoundManager() override;
    void OnCreated() override;

    void PlaySound(int mname);
    void PlaySound(Sound s) { PlaySound(SoundId(s)); }
    void PlaySuperSound(int mname);
    // Restarts music clip `n` from its beginning and fades it in.
    void PlayMusic(int n);
    void PlayMusic(Sound s) { PlayMusic(SoundId(s)); }
    void StopMusic();
    void Init_FadeOut();
    fm::Routine FadeOut();
    fm::Routine FadeIn();
    void InitSoundVolume(float n);
    void InitMusicVolume(float n);
    // A fresh throttle for a new battle: every hook may sound at once.
    void InitLevel();

    // Hooks for enemies and grenades, each sounding at most once per 0.05 s.
    void DieMan();
    void Gun_1();
    void Gun_2();
    void Gun_3();
    void Gun_4();
    void Rifle_1();
    void Explosion_2();
    void MachineGun_1();
    void MachineGun_2();
    void MachineGun_3();

  private:
    // Plays `sound` when the hook of `slot` may sound now.
    void Hook(int slot, Sound sound);
    // True when the hook of `slot` may sound now; it then stays silent for the next 0.05 s.
    bool Throttle(int slot);
    fm::AudioSource* Channel(int n) const;
};

// The click of a menu control, on the sound manager when there is one.
void Click();
