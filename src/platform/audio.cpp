/*
 * Sources pass their calls, under a channel number of their own, to the running engine's audio
 * device. SilentAudio is such a device without sound: it works out from start time and clip length
 * whether a channel would still be playing.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/engine.h"

namespace fm {

namespace {
uint32_t g_nextChannel = 0;
AudioDevice* Device() {
    // Null while no engine exists; sources can still be made, changed and destroyed then, and
    // device calls are skipped.
    return Engine::Exists() ? &Engine::Current().backend().Audio() : nullptr;
}
}  // namespace

// Numbers are not handed back on release, so a new source does not take over an old channel's
// state.
AudioSource::AudioSource() : channel_(g_nextChannel++) {}

AudioSource::~AudioSource() {
    if (auto* d = Device()) d->Release(channel_);
}

void AudioSource::SetVolume(float v) {
    // Kept in the source as well, so a volume set before Play is passed on when the clip starts.
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (auto* d = Device()) d->SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    auto* d = Device();
    if (!d || !clip) return;
    d->Play(channel_, *clip, loop, volume_);
}

void AudioSource::Pause() {
    if (auto* d = Device()) d->Pause(channel_);
}

void AudioSource::Stop() {
    if (auto* d = Device()) d->Stop(channel_);
}

bool AudioSource::IsPlaying() const {
    auto* d = Device();
    return d && d->IsPlaying(channel_);
}

// ---- the silent device

namespace {
double Now() {
    // Unscaled time, so a slowed or stopped game does not stretch a sound.
    return Engine::Exists() ? Engine::Current().clock().unscaled : 0.0;
}
}  // namespace

void SilentAudio::Play(uint32_t channel, const AudioClip& clip, bool loop, float volume) {
    auto& s = channels_[channel];
    s.clip = clip.name;
    // A 2 s clip started at 10 s counts as playing until 12 s.
    s.until = Now() + clip.length;
    s.loop = loop;
    s.paused = false;
    s.volume = volume;
    ++plays_;
    ++s.plays;
}

void SilentAudio::Pause(uint32_t channel) {
    auto it = channels_.find(channel);
    // Only another Play clears the pause, and that starts the clip over.
    if (it != channels_.end()) it->second.paused = true;
}

void SilentAudio::Stop(uint32_t channel) {
    auto it = channels_.find(channel);
    if (it != channels_.end()) {
        // Both must go: a looping channel counts as playing whatever its end time.
        it->second.until = 0;
        it->second.loop = false;
    }
}

void SilentAudio::SetVolume(uint32_t channel, float volume) {
    // May create the channel before anything has played; its empty clip name then reads as not
    // playing.
    channels_[channel].volume = volume;
}

bool SilentAudio::IsPlaying(uint32_t channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end() || it->second.paused || it->second.clip.empty()) return false;
    return it->second.loop || Now() < it->second.until;
}

void SilentAudio::Release(uint32_t channel) {
    channels_.erase(channel);
}

std::string SilentAudio::ClipOn(uint32_t channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? std::string{} : it->second.clip;
}

}  // namespace fm
