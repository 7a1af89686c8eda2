// The headless back end: no window and no sound (SilentAudio keeps time); fixed 1/60 s frames as fast as the
// machine goes. Tests and automation drive the pointer, the keys and the focus through it.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace fm {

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
