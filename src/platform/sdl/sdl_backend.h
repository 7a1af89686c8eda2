// The SDL2 back end: a real window, sound, mouse and touch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace fm {

struct SdlOptions {
    int width = 1280;  // window size in screen coordinates
    int height = 720;
    bool fullscreen = false;
    std::string language;        // stands in for the device language when not empty
    std::string screenshotFile;  // a PNG of frame `screenshotFrame`
    uint64_t screenshotFrame = 0;
    std::string fontFile;  // DejaVu Sans unless given
    // Waits for the display between frames. Where the display does not pace the frames (a virtual
    // display, a software renderer), frames are held to `maxFps` instead; 0 lets them run free.
    bool vsync = true;
    int maxFps = 60;
    std::string screenshotFolder;  // where F12 writes its pictures; the current folder when empty
    std::string screenshotPrefix = "screenshot";  // F12 writes <prefix>-001.png, -002.png, ...
    bool announceScreenshots = false;             // prints the file name of every picture written
    std::string title;                            // of the window, and the application's name for SDL
    std::function<void()> onPresent;              // called as each frame has been put on the screen
    // Where rasterised pictures are kept between runs (DefaultPictureCache); empty: nowhere.
    std::string pictureCache;
    int pictureThreads = -1;  // that rasterise pictures ahead of their drawing; -1: as the machine allows
};

// The user's cache folder for the application's pictures: $XDG_CACHE_HOME/<application>, else
// ~/.cache/<application>; empty where neither is known.
std::string DefaultPictureCache(const std::string& application);

// Null with `error` set when no window can be opened or the font is missing.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options, std::string& error);

}  // namespace fm
