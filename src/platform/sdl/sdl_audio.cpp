#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/files.h"
#include "platform/report.h"

namespace fm::sdl {

namespace {
constexpr size_t kMostSoundBytes = 64u << 20;  // the longest music is a few megabytes
// Turns 0..1 into the mixer's 0..128: 0.5 gives 64, 0.3 gives 38 (38.4 rounded), and 1.7 is
// clamped to 128.
int MixerVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why_ = std::string("no sound device: ") + SDL_GetError();
        return;
    }
    // The disk driver is a device like a sound card that writes to a file (SDL_DISKAUDIOFILE) in
    // real time: it plays, and measures what sound costs on a machine without a card.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        why_ = std::string("sound driver \"") + (driver ? driver : "none") + "\" plays nothing";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why_ = std::string("the sound device did not open: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    allocated_ = Mix_AllocateChannels(16);
    for (int i = allocated_; i-- > 0;) free_.push_back(i);
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [file, music] : streams_)
        if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Gives -1 for an engine channel that holds none. To the mixer -1 means every channel, so callers
// test for it before passing it on.
int MixerAudio::MixerChannel(uint32_t channel) const {
    auto it = mixer_.find(channel);
    return it == mixer_.end() ? -1 : it->second;
}

Mix_Chunk* MixerAudio::Chunk(const AudioClip& clip) {
    const std::string key = clip.file.string();
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second;
    // The mixer reads the whole file into memory: a file of gigabytes is not a sound.
    std::string problem;
    Mix_Chunk* c = nullptr;
    if (CheckRegularFile(clip.file, kMostSoundBytes, problem) != FileRead::Ok)
        Report(key, "the sound could not be loaded: it " + problem);
    else if (!(c = Mix_LoadWAV(key.c_str())))
        Report(key, std::string("the sound could not be loaded: ") + Mix_GetError());
    chunks_[key] = c;  // a failure is remembered: the clip stays silent
    return c;
}

Mix_Music* MixerAudio::Stream(const AudioClip& clip) {
    const std::string key = clip.file.string();
    auto it = streams_.find(key);
    if (it != streams_.end()) return it->second;
    std::string problem;
    Mix_Music* m = nullptr;
    if (CheckRegularFile(clip.file, kMostSoundBytes, problem) != FileRead::Ok)
        Report(key, "the sound could not be loaded: it " + problem);
    else if (!(m = Mix_LoadMUS(key.c_str())))
        Report(key, std::string("the sound could not be loaded: ") + Mix_GetError());
    streams_[key] = m;  // a failure is remembered: the clip stays silent
    return m;
}

void MixerAudio::Play(uint32_t channel, const AudioClip& clip, bool loop, float volume) {
    if (!open_) return silent_.Play(channel, clip, loop, volume);
    // Music loops: it streams from its file (a WAV is read as it plays, an Ogg decoded as it plays) rather
    // than being held decoded for the device, several megabytes a track. There is one stream; a second
    // loop at the same time is a chunk.
    if (loop && (!hasStream_ || streamChannel_ == channel)) {
        Release(channel);  // from a chunk to the stream
        hasStream_ = true;
        streamChannel_ = channel;
        streamSuspended_ = false;
        Mix_HaltMusic();
        Mix_Music* music = Stream(clip);
        if (!music) return;
        Mix_VolumeMusic(MixerVolume(volume));
        if (Mix_PlayMusic(music, loop ? -1 : 0) < 0)
            Report(clip.name, std::string("the sound did not play: ") + Mix_GetError());
        return;
    }
    if (Streaming(channel)) Release(channel);  // from the stream to a chunk
    Mix_Chunk* chunk = Chunk(clip);
    int ch = MixerChannel(channel);
    if (ch < 0) {
        if (free_.empty()) {
            const int more = Mix_AllocateChannels(allocated_ * 2);
            for (int i = more; i-- > allocated_;) free_.push_back(i);
            allocated_ = more;
        }
        if (free_.empty()) return;
        ch = free_.back();
        free_.pop_back();
        mixer_[channel] = ch;
    }
    Mix_HaltChannel(ch);
    if (!chunk) return;
    Mix_Volume(ch, MixerVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0)
        Report(clip.name, std::string("the sound did not play: ") + Mix_GetError());
}

void MixerAudio::Pause(uint32_t channel) {
    if (!open_) return silent_.Pause(channel);
    if (Streaming(channel)) return Mix_PauseMusic();
    if (const int ch = MixerChannel(channel); ch >= 0) Mix_Pause(ch);
}

void MixerAudio::Stop(uint32_t channel) {
    if (!open_) return silent_.Stop(channel);
    if (Streaming(channel)) {
        streamSuspended_ = false;
        Mix_HaltMusic();
        return;
    }
    if (const int ch = MixerChannel(channel); ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudio::SetVolume(uint32_t channel, float volume) {
    if (!open_) return silent_.SetVolume(channel, volume);
    if (Streaming(channel)) {
        Mix_VolumeMusic(MixerVolume(volume));
        return;
    }
    // A channel that has not played yet gets its volume with its first Play.
    if (const int ch = MixerChannel(channel); ch >= 0) Mix_Volume(ch, MixerVolume(volume));
}

bool MixerAudio::IsPlaying(uint32_t channel) const {
    if (!open_) return silent_.IsPlaying(channel);
    if (Streaming(channel)) return Mix_PlayingMusic() && (streamSuspended_ || !Mix_PausedMusic());
    const int ch = MixerChannel(channel);
    if (ch < 0 || !Mix_Playing(ch)) return false;
    // While the window is away every channel is held; those the game had not paused still count.
    if (std::find(suspended_.begin(), suspended_.end(), ch) != suspended_.end()) return true;
    return !Mix_Paused(ch);
}

void MixerAudio::Release(uint32_t channel) {
    if (!open_) return silent_.Release(channel);
    if (Streaming(channel)) {
        Mix_HaltMusic();
        hasStream_ = false;
        streamSuspended_ = false;
        return;
    }
    auto it = mixer_.find(channel);
    if (it == mixer_.end()) return;
    Mix_HaltChannel(it->second);
    suspended_.erase(std::remove(suspended_.begin(), suspended_.end(), it->second), suspended_.end());
    free_.push_back(it->second);
    mixer_.erase(it);
}

void MixerAudio::Suspend() {
    if (!open_ || !suspended_.empty() || streamSuspended_) return;
    if (hasStream_ && Mix_PlayingMusic() && !Mix_PausedMusic()) {
        Mix_PauseMusic();
        streamSuspended_ = true;
    }
    for (auto& [channel, ch] : mixer_)
        if (Mix_Playing(ch) && !Mix_Paused(ch)) {
            Mix_Pause(ch);
            suspended_.push_back(ch);
        }
}

void MixerAudio::Resume() {
    if (streamSuspended_) Mix_ResumeMusic();
    streamSuspended_ = false;
    for (int ch : suspended_) Mix_Resume(ch);
    suspended_.clear();
}

}  // namespace fm::sdl
