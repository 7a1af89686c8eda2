// Sound sources. The back end's audio device plays them; headless only keeps time.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/object.h"
#include "platform/resources.h"

namespace fm {

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;
    ClipRef clip;
    bool loop = false;
    float volume() const { return volume_; }
    void SetVolume(float v);  // kept within 0..1
    // From the beginning of the clip; cuts off what was playing.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    uint32_t channel() const { return channel_; }

  private:
    float volume_ = 1.0f;
    uint32_t channel_;
};

// What a back end provides to play sources. Channels are numbered by the engine, one per source.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void Play(uint32_t channel, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Pause(uint32_t channel) = 0;
    virtual void Stop(uint32_t channel) = 0;
    virtual void SetVolume(uint32_t channel, float volume) = 0;
    virtual bool IsPlaying(uint32_t channel) const = 0;
    virtual void Release(uint32_t channel) { Stop(channel); }
};

// Keeps time for each channel: a clip "plays" for its length; nothing is heard.
class SilentAudio : public AudioDevice {
  public:
    void Play(uint32_t channel, const AudioClip& clip, bool loop, float volume) override;
    void Pause(uint32_t channel) override;
    void Stop(uint32_t channel) override;
    void SetVolume(uint32_t channel, float volume) override;
    bool IsPlaying(uint32_t channel) const override;
    void Release(uint32_t channel) override;
    // What was last started on a channel, for tests.
    std::string ClipOn(uint32_t channel) const;
    int plays() const { return plays_; }
    // How often a channel was started since its source was made (a released channel is forgotten).
    int plays(uint32_t channel) const {
        auto it = channels_.find(channel);
        return it == channels_.end() ? 0 : it->second.plays;
    }

  private:
    struct State {
        std::string clip;
        double until = 0;
        bool loop = false;
        bool paused = false;
        float volume = 1;
        int plays = 0;
    };
    std::map<uint32_t, State> channels_;  // the channels of live sources only: each source releases its own
    int plays_ = 0;
};

}  // namespace fm
