#include "platform/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__EMSCRIPTEN__)
#include "platform/sdl/sdl_web.h"
#endif

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/report.h"
#include "platform/sdl/sdl_window.h"

namespace fm {

namespace {
constexpr size_t kSpriteBudget = 256u << 20;  // bytes of rasterised sprites kept at once
constexpr int kMeasureFrames = 30;            // frames over which the display's pacing is judged
// Seconds a frame may spend putting pictures made ahead into textures: more while the screen is covered.
constexpr double kUploadSeconds = 0.003, kCoveredUploadSeconds = 0.010;
#if defined(__EMSCRIPTEN__)
constexpr double kWebFrameSeconds = 0.016;  // of a frame's work, pictures included, where it can be held to
#endif

// Seconds on SDL's performance counter: only differences between two readings mean anything.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

std::string DefaultPictureCache(const std::string& application) {
    return sdl::PictureStore::DefaultFolder(application).string();
}

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options, std::string& error) {
    return SdlBackend::Open(options, error);
}

// The constructor only stores the options; what can fail is in Init. When it fails, the half-built
// object is destroyed here, so the destructor has to cope with members that were never set.
std::unique_ptr<SdlBackend> SdlBackend::Open(const SdlOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend(options));
    if (!b->Init(error)) return nullptr;
    return b;
}

SdlBackend::SdlBackend(const SdlOptions& options) : options_(options) {}

bool SdlBackend::Init(std::string& error) {
#if defined(__GLIBC__)
    // Pictures and texture pages are large blocks that come and go with the scenes: each goes back to the
    // system when freed, instead of staying in the heap after the allocator learns to keep such blocks.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
#if defined(__EMSCRIPTEN__)
    // In a web page the browser paces the frames and nothing may block or wait: no holding, and the
    // pictures made ahead are made on the frame loop, a few milliseconds of each frame (no threads).
    options_.maxFps = 0;
    options_.pictureThreads = 0;
    // Its files are in memory and gone at the next visit: pictures kept there would only cost time and
    // memory twice over. They are rasterised at each start (docs/architecture.md, "The web build").
    options_.pictureCache.clear();
#endif
    sdl::FontFiles fonts;
    if (!sdl::FindFonts(options_.fontFile, fonts, error)) return false;

    if (!options_.title.empty()) {
        SDL_SetHint(SDL_HINT_APP_NAME, options_.title.c_str());
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, options_.title.c_str());
    }
    // Mouse and first finger are one pointer, read from their own events: no made-up events either way.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no window can be opened: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        error = std::string("the window did not open: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    windowedW_ = options_.width;
    windowedH_ = options_.height;
    const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!renderer_) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name;
        // A software renderer's "vsync" does not wait for the display.
        if (!(info.flags & SDL_RENDERER_PRESENTVSYNC) || (info.flags & SDL_RENDERER_SOFTWARE))
            holding_ = true;
    }
    if (!options_.vsync) holding_ = true;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    atlas_ = std::make_unique<sdl::Atlas>(renderer_);
    if (!options_.pictureCache.empty())
        pictureStore_ = std::make_unique<sdl::PictureStore>(options_.pictureCache);
    int threads = options_.pictureThreads;
    if (threads < 0) threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3);
    sprites_ = std::make_unique<sdl::SpriteCache>(
        renderer_, kSpriteBudget,
        sdl::SpriteCacheOptions{.atlas = atlas_.get(), .store = pictureStore_.get(), .threads = threads});
    texts_ = std::make_unique<sdl::TextCache>(renderer_, fonts, atlas_.get());
    if (!texts_->ok()) {
        error = texts_->error();
        return false;
    }
    painter_ = std::make_unique<sdl::Painter>(renderer_, *sprites_, *texts_, atlas_.get());
    audio_ = std::make_unique<sdl::MixerAudio>();
    UpdateScreen();
    return true;
}

SdlBackend::~SdlBackend() {
    // Without a painter the start itself failed and has its own error, so a missing screenshot is
    // not worth a report.
    if (!options_.screenshotFile.empty() && !shotTaken_ && painter_)
        Report(options_.screenshotFile, "no screenshot was written: the run ended at frame " +
                                            std::to_string(lastFrame_) + ", before frame " +
                                            std::to_string(options_.screenshotFrame));
    // Users go before what they use: the painter before the caches, the caches before the atlas,
    // and all that hold textures before the renderer.
    painter_.reset();
    texts_.reset();
    sprites_.reset();
    atlas_.reset();
    // Closes the mixer while SDL is still up; SDL_Quit comes last.
    audio_.reset();
    if (spare_) SDL_DestroyTexture(spare_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

// ---- the screen and the pointer

void SdlBackend::UpdateScreen() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw <= 0 || ph <= 0) return;  // minimised: keep the last size
    screen_ = {static_cast<float>(pw), static_cast<float>(ph)};
    // On a high-density display the output has more pixels than the window has units: 2880 pixels
    // over 1440 units give 2. A window size of 0 falls back to 1 instead of dividing by it.
    pixelsPerPoint_ = {ww > 0 ? screen_.x / ww : 1.0f, wh > 0 ? screen_.y / wh : 1.0f};
}

// Mouse events come in window units while the game works in pixels: at a scale of 2, (100, 50)
// becomes (200, 100).
Vec2 SdlBackend::WindowToPixels(float x, float y) const {
    return {x * pixelsPerPoint_.x, y * pixelsPerPoint_.y};
}

// Ends a press whose own release may never arrive, with an Up at the last known position. With the
// holder cleared, a late button or finger release is ignored, so the game gets one Up for each
// Down.
void SdlBackend::ReleasePointer(InputEvents& events) {
    if (holder_ == Holder::None) return;
    holder_ = Holder::None;
    events.pointer.push_back({PointerEvent::Kind::Up, lastPointer_});
}

void SdlBackend::ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Read before the switch: afterwards the window would report its fullscreen size.
    if (!full) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back to the size it had: without a window manager nothing else restores it.
    if (full && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    UpdateScreen();
}

void SdlBackend::HandleEvent(const SDL_Event& e, InputEvents& events) {
    using Kind = PointerEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            events.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            away_ = true;
            events.focus.push_back(FocusEvent::Minimised);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    events.quit = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    away_ = true;
                    events.focus.push_back(FocusEvent::Minimised);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ReleasePointer(events);
                    events.focus.push_back(FocusEvent::Lost);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    events.focus.push_back(FocusEvent::Gained);
                    break;
#if defined(__EMSCRIPTEN__)
                // A page in another tab or on a locked phone: in the background, as a minimised window.
                case SDL_WINDOWEVENT_HIDDEN:
                    away_ = true;
                    events.focus.push_back(FocusEvent::Minimised);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    if (away_) ComeBack(events);
                    break;
#endif
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    UpdateScreen();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYUP:
            if (!e.key.repeat) events.keys.push_back({SDL_GetKeyName(e.key.keysym.sym), false});
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            events.keys.push_back({SDL_GetKeyName(e.key.keysym.sym), true});
            if (e.key.keysym.sym == SDLK_F11 ||
                ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                 (e.key.keysym.mod & KMOD_ALT)))
                ToggleFullscreen();
            if (e.key.keysym.sym == SDLK_F3) ToggleFrameRate();
            if (e.key.keysym.sym == SDLK_F12) requested_.push_back({{}, true});  // numbered when written
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || holder_ == Holder::Finger) break;
            lastPointer_ = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            events.pointer.push_back({Kind::Move, lastPointer_});
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                holder_ != Holder::None)
                break;
            holder_ = Holder::Mouse;
            lastPointer_ = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            events.pointer.push_back({Kind::Down, lastPointer_});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                holder_ != Holder::Mouse)
                break;
            holder_ = Holder::None;
            lastPointer_ = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            events.pointer.push_back({Kind::Up, lastPointer_});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger counts; its coordinates come as fractions of the window.
            if (e.type == SDL_FINGERDOWN) {
                if (holder_ != Holder::None) break;
                holder_ = Holder::Finger;
                finger_ = e.tfinger.fingerId;
            } else if (holder_ != Holder::Finger || e.tfinger.fingerId != finger_) {
                break;
            }
            lastPointer_ = {e.tfinger.x * screen_.x, e.tfinger.y * screen_.y};
            const Kind k = e.type == SDL_FINGERDOWN ? Kind::Down
                           : e.type == SDL_FINGERUP ? Kind::Up
                                                    : Kind::Move;
            if (k == Kind::Up) holder_ = Holder::None;
            events.pointer.push_back({k, lastPointer_});
            break;
        }
        default:
            break;
    }
}

void SdlBackend::WaitWhileAway(InputEvents& events) {
    audio_->Suspend();
    SDL_Event e;
    while (!events.quit && SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            events.quit = true;
        } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
            break;
        } else if (e.type == SDL_WINDOWEVENT &&
                   (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                   !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) {
            break;
        }
    }
    ComeBack(events);
}

void SdlBackend::ComeBack(InputEvents& events) {
    audio_->Resume();
    away_ = false;
    // A focus gained while away was read here; the game hears of it now.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) events.focus.push_back(FocusEvent::Gained);
    skipFrameTime_ = true;  // the time away is not game time
    nextPresent_ = 0;
    UpdateScreen();
}

void SdlBackend::Poll(InputEvents& events) {
#if defined(__EMSCRIPTEN__)
    frameStart_ = Seconds();
    web::PollPage(events);
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, events);
    if (away_ && !events.quit) {
        ReleasePointer(events);
#if defined(__EMSCRIPTEN__)
        // A page cannot wait here: the browser gives it no frames until it is shown again (SHOWN).
        audio_->Suspend();
#else
        WaitWhileAway(events);
#endif
    }
}

// Time since the last call, for the game clock. The first call has nothing to measure from and
// gives a sixtieth of a second; the first after a time away gives 0. The tick is stored in each
// case, so the next call measures from this one.
double SdlBackend::FrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t last = lastTick_;
    lastTick_ = now;
    if (firstFrame_) {
        firstFrame_ = false;
        skipFrameTime_ = false;
        return 1.0 / 60.0;
    }
    if (skipFrameTime_) {
        skipFrameTime_ = false;
        return 0.0;
    }
    return static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// ---- drawing

void SdlBackend::HoldFrame() {
    const double now = Seconds();
    if (options_.maxFps <= 0) return;
    // At a limit of 60 the period is 16.7 ms. Thirty frames that average under 85 percent of it,
    // about 14.2 ms, show that the display is not holding them back. A limit of 0 or less returned
    // above, without a hold.
    const double period = 1.0 / options_.maxFps;
    if (!holding_) {
        // Judge whether the display paces the frames; if they come much faster, hold them from now on.
        if (lastPresent_ > 0) {
            measured_ += now - lastPresent_;
            if (++measuredFrames_ == kMeasureFrames) {
                if (measured_ / kMeasureFrames < 0.85 * period) holding_ = true;
                // Each run of frames is judged afresh, so a display that stops pacing later on is
                // still noticed.
                measured_ = 0;
                measuredFrames_ = 0;
            }
        }
        lastPresent_ = now;
        if (!holding_) return;
    }
    if (nextPresent_ <= 0 || now > nextPresent_ + period) nextPresent_ = now;  // late: no rush to catch up
    // Counted from the schedule and not from now, so small oversleeps do not add up. With a period
    // of 16.7 ms and a frame due at 100, arriving at 105 moves the mark to 116.7 and sleeps 11.7
    // ms; arriving at 120 starts over and sleeps a whole period.
    nextPresent_ += period;
    if (nextPresent_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextPresent_ - now));
}

void SdlBackend::SceneLoaded(Engine& engine) {
    // The pictures of the scene that has gone go with it; the new scene's are made ready ahead.
    sprites_->Clear();
    texts_->Clear();
    atlas_->Clear();
    LetGoOfTextures();
    UpdateScreen();
    sprites_->PlanWaiting(painter_->Prepare(engine, screen_));
#if defined(__EMSCRIPTEN__)
    web::SceneBuilt(engine.sceneName().c_str());
#endif
}

void SdlBackend::LetGoOfTextures() {
    // The driver holds on to the last textures drawn, destroyed or not, until another one is drawn: a
    // clear triangle from a texture of its own, sent off now (the next frame clears over it), lets the
    // old scene's go before the new scene's are made, so the two are never in memory at once.
    if (!spare_) {
        // Made once and kept until the destructor. If it cannot be made, only the early release of
        // memory is lost.
        spare_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (!spare_) return;
        const uint32_t clear = 0;
        SDL_UpdateTexture(spare_, nullptr, &clear, 4);
        SDL_SetTextureBlendMode(spare_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Color none{0, 0, 0, 0};
    const SDL_Vertex v[3] = {{{0, 0}, none, {0, 0}}, {{2, 0}, none, {1, 0}}, {{0, 2}, none, {0, 1}}};
    SDL_RenderGeometry(renderer_, spare_, v, 3, nullptr, 0);
    // SDL queues its drawing commands; without the flush the triangle would wait for the next
    // frame, after the new textures are made.
    SDL_RenderFlush(renderer_);
}

void SdlBackend::Render(Engine& engine) {
    UpdateScreen();
    const double now = Seconds();
    ++rateFrames_;
    if (rateSince_ <= 0) rateSince_ = now;
    if (now - rateSince_ >= 0.5) {
        frameRate_ = std::to_string(std::lround(rateFrames_ / (now - rateSince_))) + " fps";
        rateSince_ = now;
        rateFrames_ = 0;
    }
    painter_->Draw(engine, screen_, showFrameRate_ && !frameRate_.empty() ? frameRate_ : std::string());
#if defined(__EMSCRIPTEN__)
    web::FrameDrawn(painter_->stats().batches, painter_->stats().pieces, painter_->stats().triangles,
                    painter_->stats().overdraw);
#endif
    lastFrame_ = engine.clock().frame;
    if (!options_.screenshotFile.empty() && !shotTaken_ &&
        lastFrame_ >= std::max<uint64_t>(1, options_.screenshotFrame)) {
        shotTaken_ = true;
        SavePicture(options_.screenshotFile, options_.announceScreenshots);
    }
    for (const auto& shot : requested_)
        shot.file.empty() ? SaveNumberedPicture() : SavePicture(shot.file, shot.announce);
    requested_.clear();
    SDL_RenderPresent(renderer_);
    if (options_.onPresent) options_.onPresent();
    // Pictures for a scene that goes at the end of this frame would be dropped with it: none are made.
    double upload = engine.IsSceneLoadDue()     ? 0.0
                    : painter_->stats().covered ? kCoveredUploadSeconds
                                                : kUploadSeconds;
#if defined(__EMSCRIPTEN__)
    // On the web they are made on the frame loop: the frame so far counts against the time they get.
    if (upload > 0) upload = std::min(upload, std::max(0.002, kWebFrameSeconds - (Seconds() - frameStart_)));
#endif
    if (upload > 0) sprites_->Upload(upload);
    sprites_->EndFrame();
    texts_->EndFrame();
    HoldFrame();
}

// True means queued: the picture is written by the next Render, and a failure there goes to
// Report.
bool SdlBackend::RequestScreenshot(const std::string& file) {
    requested_.push_back({file, options_.announceScreenshots});
    return true;
}

bool SdlBackend::SavePicture(const std::string& file, bool announce) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    // A surface that could not be made leaves ok false, and the later steps that need it are
    // skipped.
    bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
    // Written whole under another name first, so no one reads half a picture; never over a device or
    // a FIFO, which the rename would replace.
    const std::string part = file + ".part";
    std::string refused;
    // Both names are checked before anything is written, since the first is created and the second
    // replaced; the first refusal is the one reported.
    for (const std::string& name : {part, file})
        if (refused.empty() && !MayReplace(name, refused)) refused = name + " " + refused;
    if (!refused.empty()) {
        Report(file, "the screenshot was not written: " + refused);
        if (s) SDL_FreeSurface(s);
        return false;
    }
    ok = ok && IMG_SavePNG(s, part.c_str()) == 0;
    std::error_code ec;
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) {
        Report(file, "the screenshot was not written: " + (ec ? ec.message() : std::string(SDL_GetError())));
        std::filesystem::remove(part, ec);
    } else if (announce) {
        std::printf("screenshot: %s\n", file.c_str());
        std::fflush(stdout);
    }
    if (s) SDL_FreeSurface(s);
    return ok && !ec;
}

bool SdlBackend::SaveNumberedPicture() {
    constexpr int kMostNumbers = 999;
    const std::filesystem::path dir = options_.screenshotFolder.empty() ? "." : options_.screenshotFolder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Report(dir.string(),
               "the screenshot was not written: the folder cannot be made (" + ec.message() + ")");
        return false;
    }
    // Written whole under a name of this run's own, then put in the place of the first number nobody
    // has: the number is claimed by creating its file, so an earlier picture (of this run or another)
    // is never written over, on any file system.
    const std::filesystem::path whole =
        dir / ("." + options_.screenshotPrefix + "-" + std::to_string(::getpid()) + ".png");
    if (!SavePicture(whole.string(), false)) return false;
    bool failed = false;  // said why; else every number is taken
    for (int n = keyShots_ + 1; n <= kMostNumbers && !failed; ++n) {
        char number[24];
        std::snprintf(number, sizeof number, "-%03d.png", n);
        const std::filesystem::path file = dir / (options_.screenshotPrefix + number);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            Report(file.string(), std::string("the screenshot was not written: ") + std::strerror(errno));
            failed = true;
            continue;
        }
        ::close(fd);
        std::filesystem::rename(whole, file, ec);  // over its own empty claim
        if (ec) {
            Report(file.string(), "the screenshot was not written: " + ec.message());
            std::filesystem::remove(file, ec);
            failed = true;
            continue;
        }
        keyShots_ = n;
        std::printf("screenshot: %s\n", file.c_str());  // the player asked: say where it went
        std::fflush(stdout);
        return true;
    }
    if (!failed)
        Report(dir.string(),
               "the screenshot was not written: no free number, 999 screenshots are there already");
    std::filesystem::remove(whole, ec);
    return false;
}

// ---- the device

std::string SdlBackend::Language() const {
    if (!options_.language.empty()) return options_.language;
    std::string code = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the language of the user's first choice is taken, without its country. It is copied
        // into the string before the list is freed.
        if (locales[0].language && locales[0].language[0]) code = locales[0].language;
        SDL_free(locales);
    }
    return code;
}

void SdlBackend::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Report(url, std::string("could not be opened: ") + SDL_GetError());
}

}  // namespace fm
