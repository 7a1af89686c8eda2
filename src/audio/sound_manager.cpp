#include "audio/sound_manager.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/single_instance.h"

SoundManager* SoundManager::instance = nullptr;

namespace {
constexpr float kThrottle = 0.05f;  // seconds between two sounds of one hook
// The hooks below pass slots 0 to 9. Throttle indexes without a check, so a new hook needs this
// raised.
constexpr size_t kHooks = 10;
}  // namespace

SoundManager::~SoundManager() {
    fm::ReleaseInstance(*this);
}

void SoundManager::OnCreated() {
    fm::ClaimInstance(*this);
}

fm::AudioSource* SoundManager::Channel(int n) const {
    switch (n) {
        case 1:
            return channel_1.get();
        case 2:
            return channel_2.get();
        case 3:
            return channel_3.get();
        case 4:
            return channel_4.get();
        default:
            return nullptr;
    }
}

// The turn passes on even when the id is out of range or the channel is unset. A fifth sound comes
// back to the channel of the first.
void SoundManager::PlaySound(int mname) {
    if (mname >= 0 && static_cast<size_t>(mname) < audioArr.size()) {
        if (fm::AudioSource* channel = Channel(id)) {
            channel->clip = audioArr[static_cast<size_t>(mname)];
            channel->Play();
        }
    }
    // In turn, whatever still plays on them.
    id = id >= 4 ? 1 : id + 1;
}

// Has a channel to itself, so the rotation of ordinary sounds never takes it over.
void SoundManager::PlaySuperSound(int mname) {
    if (!super_channel || mname < 0 || static_cast<size_t>(mname) >= audioArr.size()) return;
    super_channel->clip = audioArr[static_cast<size_t>(mname)];
    super_channel->Play();
}

void SoundManager::PlayMusic(int n) {
    if (!musicSource || n < 0 || static_cast<size_t>(n) >= audioArr.size()) return;
    // Asking for the clip already loaded skips the assignment but still restarts and fades in.
    if (n != musName) {
        musName = n;
        musicSource->clip = audioArr[static_cast<size_t>(n)];
    }
    // Silent before it starts, so the restart never blips at the old volume.
    musicSource->SetVolume(0);
    musicSource->Play();
    StartRoutine("FadeIn", FadeIn());
}

void SoundManager::StopMusic() {
    if (musicSource) musicSource->Pause();
}

// The fade only lowers the volume; pausing the source is left to StopMusic.
void SoundManager::Init_FadeOut() {
    if (musicSource && musicSource->IsPlaying()) StartRoutine("FadeOut", FadeOut());
}

// Both fades step by the physics step's length, not the frame's, once a frame. The last step of the
// fade-in is not trimmed: the volume may end up to one step above the setting.
fm::Routine SoundManager::FadeOut() {
    while (musicSource && musicSource->volume() > 0) {
        musicSource->SetVolume(musicSource->volume() - 1.2f * fm::Time::fixedDeltaTime());
        co_await fm::NextFrame();
    }
}

fm::Routine SoundManager::FadeIn() {
    for (;;) {
        if (!musicSource || !fadeInTo || !(musicSource->volume() < *fadeInTo)) break;
        musicSource->SetVolume(musicSource->volume() + 3.0f * fm::Time::fixedDeltaTime());
        co_await fm::NextFrame();
    }
}

void SoundManager::InitSoundVolume(float n) {
    for (auto* channel :
         {channel_1.get(), channel_2.get(), channel_3.get(), channel_4.get(), super_channel.get()})
        if (channel) channel->SetVolume(n);
}

void SoundManager::InitMusicVolume(float n) {
    if (musicSource) musicSource->SetVolume(n);
}

void SoundManager::InitLevel() {
    timeArr.assign(kHooks, 0.0f);
}

bool SoundManager::Throttle(int slot) {
    // A hook heard before the first battle made the throttle finds one with nothing played yet.
    if (timeArr.size() < kHooks) timeArr.resize(kHooks, 0.0f);
    const float now = fm::Time::time();
    float& until = timeArr[static_cast<size_t>(slot)];
    // A refused call leaves the time alone, so a steady stream of calls cannot silence a hook for
    // good: after a sound at 2.00 s, one at 2.03 is dropped and one at 2.06 plays.
    if (!(until < now)) return false;
    until = now + kThrottle;
    return true;
}

void SoundManager::Hook(int slot, Sound sound) {
    if (Throttle(slot)) PlaySound(sound);
}

void SoundManager::DieMan() {
    // One of the two cries, drawn only when the hook may sound.
    if (Throttle(0)) PlaySound(fm::Random::Range(SoundId(Sound::DeathCry1), SoundId(Sound::DeathCry2) + 1));
}
void SoundManager::Gun_1() {
    Hook(1, Sound::Pistol0);
}
void SoundManager::Gun_2() {
    Hook(2, Sound::Pistol1);
}
void SoundManager::Gun_3() {
    Hook(3, Sound::Pistol2);
}
void SoundManager::Gun_4() {
    Hook(4, Sound::Pistol3);
}
void SoundManager::Rifle_1() {
    Hook(5, Sound::Rifle);
}
void SoundManager::Explosion_2() {
    Hook(6, Sound::Explosion);
}
void SoundManager::MachineGun_1() {
    Hook(7, Sound::EnemyMachineGun1);
}
void SoundManager::MachineGun_2() {
    Hook(8, Sound::EnemyMachineGun2);
}
void SoundManager::MachineGun_3() {
    Hook(9, Sound::EnemyMachineGun3);
}

void Click() {
    if (SoundManager* SM = SoundManager::instance) SM->PlaySound(Sound::Click);
}
