// The headless back end: no window and no sound (SilentAudio keeps time); fixed 1/60 s frames as fast as the
// machine goes. Tests and automation drive the pointer, the keys and the focus through it.
#pragma once

#include <cstdint>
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
    void OpenUrl(const std::string& url) override;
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
    // The web addresses opened last, oldest first: at most kKeptUrls, however often the player presses.
    static constexpr size_t kKeptUrls = 8;
    const std::vector<std::string>& opened() const { return opened_; }
    uint64_t openedCount() const { return openedCount_; }  // all of them, in the whole run
    SilentAudio& silentAudio() { return audio_; }

  private:
    Vec2 screen_;
    std::string language_;
    InputEvents queue_;
    std::vector<std::string> opened_;
    uint64_t openedCount_ = 0;
    SilentAudio audio_;
};

}  // namespace fm
