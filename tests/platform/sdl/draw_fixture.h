// Draws scenes of the headless engine with the SDL painter into an off-screen picture (software renderer,
// no window), so the picture can be checked pixel by pixel.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/render.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/ui.h"
#include "temp_dir.h"
#include "test_art.h"

namespace fm::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Equal up to the rounding of blending and filtering.
inline bool Same(Rgb a, Rgb b) {
    return Near(a, b);
}

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kYellow{255, 255, 0}, kBack{32, 40, 48};

class DrawFixture : public ::testing::Test {
  protected:
    // The screen in pixels; a camera of size 1 shows 2 units of height, so 100 px per unit at 200 px.
    void Open(int w, int h) {
        w_ = w;
        h_ = h;
        Resources::SetArtFolder(TestArt());
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // As the back end draws: the pictures and texts in texture pages.
        atlas_ = std::make_unique<sdl::Atlas>(renderer_);
        sprites_ = std::make_unique<sdl::SpriteCache>(renderer_, 64u << 20,
                                                      sdl::SpriteCacheOptions{.atlas = atlas_.get()});
        std::string error;
        ASSERT_TRUE(sdl::FindFonts("", fonts_, error)) << error;
        texts_ = std::make_unique<sdl::TextCache>(renderer_, fonts_, atlas_.get());
        ASSERT_TRUE(texts_->ok()) << texts_->error();
        painter_ = std::make_unique<sdl::Painter>(renderer_, *sprites_, *texts_, atlas_.get());
        backend_ = std::make_unique<HeadlessBackend>(Vec2{float(w), float(h)});
        engine_ = std::make_unique<Engine>(*backend_, prefs_);
    }
    void SetUp() override { Open(200, 200); }
    void TearDown() override {
        engine_.reset();
        backend_.reset();
        painter_.reset();
        texts_.reset();
        sprites_.reset();
        atlas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        Resources::Clear();
    }

    Camera& MakeCamera(float size = 1.0f) {
        auto& o = engine_->CreateObject("MainCamera");
        o.tag = "MainCamera";
        o.SetPosition({0, 0, -10});
        auto& c = o.AddComponent<Camera>();
        c.orthographicSize = size;
        c.background = Color::Rgb(0x202830);
        return c;
    }
    SpriteRenderer& MakeSprite(const char* sprite, Vec3 at, SceneObject* parent = nullptr) {
        auto& o = engine_->CreateObject(sprite, parent);
        o.SetPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        return r;
    }
    SceneObject& MakeCanvas() {
        auto& o = engine_->CreateObject("Canvas");
        o.AddComponent<Canvas>();
        return o;
    }
    // A UI element with its bottom-left corner at `at` (canvas units from the parent's bottom left).
    SceneObject& MakeElement(SceneObject& parent, Vec2 at, Vec2 size) {
        auto& o = engine_->CreateObject("Element", &parent);
        auto& r = o.AddComponent<UIRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.size = size;
        o.SetLocalPosition({at.x, at.y, 0});
        return o;
    }

    void Draw(const std::string& corner = {}) { Paint(*painter_, *sprites_, *texts_, corner); }
    void Paint(sdl::Painter& painter, sdl::SpriteCache& sprites, sdl::TextCache& texts,
               const std::string& corner = {}) {
        painter.Draw(*engine_, {float(w_), float(h_)}, corner);
        pixels_.assign(static_cast<size_t>(w_) * h_, 0);
        ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w_ * 4),
                  0)
            << SDL_GetError();
        sprites.EndFrame();
        texts.EndFrame();
    }
    Rgb At(int x, int y) const {
        const uint32_t p = pixels_[static_cast<size_t>(y) * w_ + x];
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }
    int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance, int& firstX,
                  int& firstY) const {
        return DifferingPixels(a, b, w_, tolerance, firstX, firstY);
    }
    // Bounds of the pixels that differ from the background colour, within a box.
    bool Ink(int& x0, int& y0, int& x1, int& y1, Rgb background = kBack) const {
        x0 = w_, y0 = h_, x1 = -1, y1 = -1;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (!Near(At(x, y), background, 40)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        return x1 >= 0;
    }

    int w_ = 0, h_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    sdl::FontFiles fonts_;
    std::unique_ptr<sdl::Atlas> atlas_;
    std::unique_ptr<sdl::SpriteCache> sprites_;
    std::unique_ptr<sdl::TextCache> texts_;
    std::unique_ptr<sdl::Painter> painter_;
    std::unique_ptr<HeadlessBackend> backend_;
    PreferencesStore prefs_;
    std::unique_ptr<Engine> engine_;
    std::vector<uint32_t> pixels_;
};

}  // namespace fm::test
