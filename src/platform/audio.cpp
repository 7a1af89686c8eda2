#include "platform/audio.h"

#include <algorithm>

#include "platform/engine.h"

namespace fm {

namespace {
uint32_t g_nextChannel = 0;
AudioDevice* Device() {
    return Engine::Exists() ? &Engine::Current().backend().Audio() : nullptr;
}
}  // namespace

AudioSource::AudioSource() : channel_(g_nextChannel++) {}

AudioSource::~AudioSource() {
    if (auto* d = Device()) d->Release(channel_);
}

void AudioSource::SetVolume(float v) {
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

bool AudioSource::isPlaying() const {
    auto* d = Device();
    return d && d->IsPlaying(channel_);
}

}  // namespace fm
