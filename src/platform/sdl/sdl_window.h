// The SDL back end's window: events, frame time, drawing, screenshots. Most code needs only
// MakeSdlBackend (sdl_backend.h); tools that measure the renderer reach it through this class.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_atlas.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/sdl_picture_store.h"
#include "platform/sdl/sdl_sprites.h"
#include "platform/sdl/sdl_text.h"

namespace fm {

class SdlBackend final : public Backend {
  public:
    static std::unique_ptr<SdlBackend> Open(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void Poll(InputEvents& events) override;
    double FrameSeconds() override;
    Vec2 ScreenSize() const override { return screen_; }
    void Render(Engine& engine) override;
    AudioDevice& Audio() override { return *audio_; }
    std::string Language() const override;
    void OpenUrl(const std::string& url) override;
    bool Headless() const override { return false; }
    bool RequestScreenshot(const std::string& file) override;
    void SceneLoaded(Engine& engine) override;

    void ToggleFullscreen();
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const char* rendererName() const { return rendererName_.c_str(); }
    const sdl::DrawStats& drawStats() const { return painter_->stats(); }
    sdl::SpriteCache& sprites() { return *sprites_; }
    sdl::Atlas& atlas() { return *atlas_; }
    // F3 shows the frame rate at the top left of the window.
    void ToggleFrameRate() { showFrameRate_ = !showFrameRate_; }
    bool showingFrameRate() const { return showFrameRate_; }
    sdl::TextCache& texts() { return *texts_; }
    bool silent() const { return audio_->silent(); }
    // Frames are being held to the highest frame rate because the display does not pace them.
    bool holdingFrames() const { return holding_; }

  private:
    explicit SdlBackend(const SdlOptions& options);
    bool Init(std::string& error);
    void HandleEvent(const SDL_Event& e, InputEvents& events);
    void WaitWhileAway(InputEvents& events);
    void ComeBack(InputEvents& events);
    void ReleasePointer(InputEvents& events);
    void UpdateScreen();
    Vec2 WindowToPixels(float x, float y) const;
    bool SavePicture(const std::string& file, bool announce);
    // F12's picture, under the first free number in the screenshot folder.
    bool SaveNumberedPicture();
    void HoldFrame();
    void LetGoOfTextures();

    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    std::unique_ptr<sdl::Atlas> atlas_;
    std::unique_ptr<sdl::PictureStore> pictureStore_;
    std::unique_ptr<sdl::SpriteCache> sprites_;
    std::unique_ptr<sdl::TextCache> texts_;
    std::unique_ptr<sdl::Painter> painter_;
    std::unique_ptr<sdl::MixerAudio> audio_;
    SDL_Texture* spare_ = nullptr;  // 1 x 1, clear: see LetGoOfTextures
    bool sdlStarted_ = false;

    Vec2 screen_;                        // drawable size in pixels
    Vec2 pixelsPerPoint_{1, 1};          // drawable size over window size (high-DPI)
    int windowedW_ = 0, windowedH_ = 0;  // window size before going full screen
    enum class Holder { None, Mouse, Finger } holder_ = Holder::None;
    SDL_FingerID finger_ = 0;
    Vec2 lastPointer_;
    bool away_ = false;
    double frameStart_ = 0;  // when this frame's events were read (the web build's budget for pictures)

    uint64_t lastTick_ = 0;
    bool firstFrame_ = true;
    bool skipFrameTime_ = false;
    // Frame holding: off while the display paces the frames.
    bool holding_ = false;
    double lastPresent_ = 0, measured_ = 0, nextPresent_ = 0;
    int measuredFrames_ = 0;

    bool showFrameRate_ = false;
    std::string frameRate_;  // "60 fps", renewed twice a second
    double rateSince_ = 0;
    int rateFrames_ = 0;

    bool shotTaken_ = false;
    uint64_t lastFrame_ = 0;
    struct Shot {
        std::string file;  // empty: F12's, numbered
        bool announce;
    };
    std::vector<Shot> requested_;
    int keyShots_ = 0;  // the number F12 last took in this run
};

}  // namespace fm
