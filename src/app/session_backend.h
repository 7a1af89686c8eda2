// The back end as the game sees it: the real one (a window, or headless) with the session around it. It
// hands the recorder what the player did (the events, each frame's length, the window's size), keeps F9
// for the recorder, and gives a replayed recording's frames the lengths the recording says.
#pragma once

#include <functional>
#include <optional>

#include "app/recorder.h"
#include "platform/backend.h"

class SessionBackend : public fm::Backend {
  public:
    // `resize` changes the screen's size when the back end can (headless); null in a window.
    SessionBackend(fm::Backend& inner, Recorder& recorder, std::function<void(fm::Vec2)> resize);

    // A recording replays: its frames last 1/60 s unless it gives their length, in a window too.
    void PlayRecordedTime() { recordedTime_ = true; }
    // The frame now starting lasts `seconds` (a recording's `frame N SECONDS`).
    void SetFrameSeconds(double seconds) { next_ = seconds; }
    // A recording's `screen W H`: headless, the screen takes that size; a window keeps its own.
    void SetScreen(fm::Vec2 size);

    void Poll(fm::InputEvents& events) override;
    double FrameSeconds() override;
    fm::Vec2 ScreenSize() const override { return inner_.ScreenSize(); }
    void Render(fm::Engine& engine) override { inner_.Render(engine); }
    fm::AudioDevice& Audio() override { return inner_.Audio(); }
    std::string Language() const override { return inner_.Language(); }
    void OpenUrl(const std::string& url) override { inner_.OpenUrl(url); }
    bool Headless() const override { return inner_.Headless(); }
    bool RequestScreenshot(const std::string& file) override { return inner_.RequestScreenshot(file); }
    void SceneLoaded(fm::Engine& engine) override { inner_.SceneLoaded(engine); }

  private:
    fm::Backend& inner_;
    Recorder& recorder_;
    std::function<void(fm::Vec2)> resize_;
    bool recordedTime_ = false;
    std::optional<double> next_;
    bool toldWindowSize_ = false;
};
