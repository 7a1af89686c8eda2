#include "platform/headless/headless_backend.h"

#include <cstdlib>

#include "platform/engine.h"

namespace fm {

namespace {
double Now() {
    return Engine::Exists() ? Engine::Current().clock().unscaled : 0.0;
}
}  // namespace

void SilentAudio::Play(uint32_t channel, const AudioClip& clip, bool loop, float volume) {
    auto& s = channels_[channel];
    s.clip = clip.name;
    s.until = Now() + clip.length;
    s.loop = loop;
    s.paused = false;
    s.volume = volume;
    ++plays_;
    ++playsOn_[channel];
}

void SilentAudio::Pause(uint32_t channel) {
    auto it = channels_.find(channel);
    if (it != channels_.end()) it->second.paused = true;
}

void SilentAudio::Stop(uint32_t channel) {
    auto it = channels_.find(channel);
    if (it != channels_.end()) {
        it->second.until = 0;
        it->second.loop = false;
    }
}

void SilentAudio::SetVolume(uint32_t channel, float volume) {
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

HeadlessBackend::HeadlessBackend(Vec2 screen, std::string language)
    : screen_(screen), language_(std::move(language)) {}

void HeadlessBackend::Poll(InputEvents& events) {
    events.pointer.insert(events.pointer.end(), queue_.pointer.begin(), queue_.pointer.end());
    events.keys.insert(events.keys.end(), queue_.keys.begin(), queue_.keys.end());
    events.focus.insert(events.focus.end(), queue_.focus.begin(), queue_.focus.end());
    queue_.Clear();
}

std::string HeadlessBackend::Language() const {
    if (!language_.empty()) return language_;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "en";
}

}  // namespace fm
