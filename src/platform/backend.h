// What the engine needs of a back end: events, frame time, the screen, drawing, sound, the device.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/math.h"

namespace fm {

class Engine;

class Backend {
  public:
    virtual ~Backend() = default;
    // Adds the events since the last frame to `events` (pointer, keys, focus; `quit` when the window
    // was closed).
    virtual void Poll(InputEvents& events) = 0;
    // Seconds since the previous frame (real time; the engine caps and scales it).
    virtual double FrameSeconds() = 0;
    // Window size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    virtual void Render(Engine& engine) = 0;
    virtual AudioDevice& Audio() = 0;
    virtual std::string Language() const = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual bool Headless() const = 0;
    // A scene has been built, before its first frame: the back end may get its pictures ready.
    virtual void SceneLoaded(Engine& engine) { (void)engine; }
    // Writes a PNG of this frame's picture once it is drawn; false when the back end draws nothing.
    virtual bool RequestScreenshot(const std::string& file) {
        (void)file;
        return false;
    }
};

}  // namespace fm
