// Sound through SDL2_mixer: every engine channel (one per sound source, the music's included) gets its own
// mixer channel. A looping clip (the music: WAV, or Ogg Vorbis on the web) is streamed through the mixer's
// one music stream instead, read from its file as it plays, while that stream is free; any other clip is a
// chunk, decoded whole when first played (the web build's effects are Ogg Vorbis too, for their size on
// the network).
// With no sound device, or the dummy driver, it keeps time like the headless back end and plays nothing;
// SDL's disk driver (what would be heard, written to a file) is a device like any other.
#pragma once

#include <SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

namespace fm::sdl {

class MixerAudio final : public AudioDevice {
  public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // True when nothing is heard: no device could be opened.
    bool silent() const { return !open_; }
    const std::string& why() const { return why_; }

    void Play(uint32_t channel, const AudioClip& clip, bool loop, float volume) override;
    void Pause(uint32_t channel) override;
    void Stop(uint32_t channel) override;
    void SetVolume(uint32_t channel, float volume) override;
    bool IsPlaying(uint32_t channel) const override;
    void Release(uint32_t channel) override;

    // The window went away (minimised, in the background) and came back.
    void Suspend();
    void Resume();

  private:
    int MixerChannel(uint32_t channel) const;
    Mix_Chunk* Chunk(const AudioClip& clip);
    // The clip opened as a stream (null when it cannot be).
    Mix_Music* Stream(const AudioClip& clip);
    bool Streaming(uint32_t channel) const { return hasStream_ && streamChannel_ == channel; }

    bool open_ = false;
    std::string why_;
    SilentAudio silent_;
    std::unordered_map<uint32_t, int> mixer_;  // engine channel -> mixer channel
    std::vector<int> free_;
    int allocated_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> suspended_;  // mixer channels paused by Suspend
    std::unordered_map<std::string, Mix_Music*> streams_;
    bool hasStream_ = false;  // an engine channel holds the music stream
    uint32_t streamChannel_ = 0;
    bool streamSuspended_ = false;
};

}  // namespace fm::sdl
