// Sound through SDL2_mixer: every engine channel (one per sound source, the music's included) gets its own
// mixer channel. With no sound device, or the dummy driver, it keeps time like the headless back end and
// plays nothing.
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

    bool open_ = false;
    std::string why_;
    SilentAudio silent_;
    std::unordered_map<uint32_t, int> mixer_;  // engine channel -> mixer channel
    std::vector<int> free_;
    int allocated_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> suspended_;  // mixer channels paused by Suspend
};

}  // namespace fm::sdl
