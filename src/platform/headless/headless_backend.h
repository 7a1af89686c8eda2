// The headless back end: no window and no sound; fixed 1/60 s frames as fast as the machine goes.
// Tests and automation drive the pointer, the keys and the focus through it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace fm {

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
    // How often a channel was started.
    int plays(uint32_t channel) const {
        auto it = playsOn_.find(channel);
        return it == playsOn_.end() ? 0 : it->second;
    }

  private:
    struct State {
        std::string clip;
        double until = 0;
        bool loop = false;
        bool paused = false;
        float volume = 1;
    };
    std::map<uint32_t, State> channels_;
    int plays_ = 0;
    std::map<uint32_t, int> playsOn_;
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(Vec2 screen = {1920, 1080}, std::string language = {});

    void Poll(InputEvents& events) override;
    double FrameSeconds() override { return 1.0 / 60.0; }
    Vec2 ScreenSize() const override { return screen_; }
    void Render(Engine&) override {}
    AudioDevice& Audio() override { return audio_; }
    std::string Language() const override;
    void OpenUrl(const std::string& url) override { opened_.push_back(url); }
    bool Headless() const override { return true; }

    // --- the test API: events reach the engine in the next frame's input phase.
    void PointerDown(Vec2 p) { queue_.pointer.push_back({PointerEvent::Kind::Down, p}); }
    void PointerMove(Vec2 p) { queue_.pointer.push_back({PointerEvent::Kind::Move, p}); }
    void PointerUp(Vec2 p) { queue_.pointer.push_back({PointerEvent::Kind::Up, p}); }
    void KeyDown(std::string key) { queue_.keys.push_back({std::move(key), true}); }
    void KeyUp(std::string key) { queue_.keys.push_back({std::move(key), false}); }
    void Focus(FocusEvent e) { queue_.focus.push_back(e); }
    void SetScreen(Vec2 size) { screen_ = size; }
    void SetLanguage(std::string code) { language_ = std::move(code); }
    const std::vector<std::string>& opened() const { return opened_; }
    SilentAudio& silentAudio() { return audio_; }

  private:
    Vec2 screen_;
    std::string language_;
    InputEvents queue_;
    std::vector<std::string> opened_;
    SilentAudio audio_;
};

}  // namespace fm
