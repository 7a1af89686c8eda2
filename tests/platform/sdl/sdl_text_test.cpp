// Fonts for the SDL back end: where they are found, what a missing one says, and that Russian renders.
#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace fm::sdl {
namespace {

// Keeps FM_FONT as it was.
struct FontVariable {
    std::string saved;
    bool had = false;
    FontVariable() {
        if (const char* v = std::getenv("FM_FONT")) saved = v, had = true;
    }
    ~FontVariable() {
        if (had)
            setenv("FM_FONT", saved.c_str(), 1);
        else
            unsetenv("FM_FONT");
    }
};

TEST(Fonts, DejaVuSansAndItsBoldFaceAreFound) {
    FontVariable keep;
    unsetenv("FM_FONT");
    FontFiles f;
    std::string error;
    ASSERT_TRUE(FindFonts("", f, error)) << error;
    EXPECT_NE(f.regular.find("DejaVuSans.ttf"), std::string::npos) << f.regular;
    EXPECT_NE(f.bold.find("DejaVuSans-Bold.ttf"), std::string::npos) << f.bold;
}

TEST(Fonts, AMissingFontIsAnErrorNamingIt) {
    FontVariable keep;
    struct Case {
        const char* given;
        const char* env;  // null: unset
        const char* named;
    };
    for (auto c :
         {Case{"/no/such/dir/Given.ttf", nullptr, "/no/such/dir/Given.ttf"},
          Case{"", "/no/such/dir/FromEnv.ttf", "FM_FONT"}, Case{"", "/no/such/dir/FromEnv.ttf", "FromEnv"}}) {
        if (c.env)
            setenv("FM_FONT", c.env, 1);
        else
            unsetenv("FM_FONT");
        FontFiles f;
        std::string error;
        EXPECT_FALSE(FindFonts(c.given, f, error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(Fonts, AFontGivenByNameBringsItsBoldFaceAlong) {
    FontVariable keep;
    FontFiles found;
    std::string error;
    unsetenv("FM_FONT");
    ASSERT_TRUE(FindFonts("", found, error)) << error;
    setenv("FM_FONT", found.regular.c_str(), 1);
    FontFiles f;
    ASSERT_TRUE(FindFonts("", f, error)) << error;
    EXPECT_EQ(f.regular, found.regular);
    EXPECT_EQ(f.bold, found.bold);
}

class Cyrillic : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(FindFonts("", files_, error)) << error;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    FontFiles files_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Code points of a UTF-8 string.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

TEST_F(Cyrillic, EveryLetterHasAGlyphInBothFaces) {
    ASSERT_EQ(TTF_Init(), 0);
    for (const std::string& file : {files_.regular, files_.bold}) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), 32);
        ASSERT_NE(font, nullptr) << file;
        for (const char* text : {"Миссия 0", "Вперёд, солдат!", "ЁЖЩЪЫЭЮЯ ёжщъыэюя"})
            for (char32_t cp : Decode(text))
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                    << file << " U+" << std::hex << static_cast<uint32_t>(cp);
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

TEST_F(Cyrillic, RendersAsWideAsItsLatinCounterpart) {
    TextCache texts(renderer_, files_);
    ASSERT_TRUE(texts.ok()) << texts.error();
    TextStyle style;
    style.pixelSize = 32;
    const TextImage* ru = texts.Get("Миссия 0", style);
    ASSERT_NE(ru, nullptr);
    const int ruWidth = ru->w;
    const TextImage* en = texts.Get("Mission 0", style);
    ASSERT_NE(en, nullptr);
    EXPECT_GT(ruWidth, en->w * 0.8);
    EXPECT_LT(ruWidth, en->w * 1.4);
    EXPECT_EQ(texts.Measure("Миссия 0", 32, false), ruWidth);
}

// The pixels of a text drawn alone on a cleared 256 x 64 surface.
std::vector<uint32_t> Drawn(const TextImage& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    std::vector<uint32_t> out;
    if (r) {
        SDL_RenderClear(r);
        const SDL_Rect to{0, 0, img.w, img.h};
        SDL_RenderCopy(r, img.region.texture, nullptr, &to);
        SDL_RenderPresent(r);
        const auto* px = static_cast<const uint32_t*>(s->pixels);
        out.assign(px, px + 256 * 64);
        SDL_DestroyRenderer(r);
    }
    SDL_FreeSurface(s);
    return out;
}

TEST_F(Cyrillic, ATextIsTheSameWhateverWasRenderedBeforeIt) {
    // Each face is one font set to the size asked for: sizes, boldness and wrapping of the texts before
    // leave nothing behind.
    TextStyle style;
    style.pixelSize = 24;
    style.outline = true;
    std::vector<uint32_t> alone;
    int w = 0, h = 0;
    {
        TextCache texts(renderer_, files_);
        const TextImage* img = texts.Get("Миссия 7", style);
        ASSERT_NE(img, nullptr);
        w = img->w, h = img->h;
        alone = Drawn(*img);
    }
    TextCache texts(renderer_, files_);
    for (int size : {40, 9, 24, 130}) {
        TextStyle other;
        other.pixelSize = size;
        other.bold = size % 2 == 0;
        other.wrapWidth = size == 40 ? 60 : 0;
        other.align = TextAnchor::Left;
        ASSERT_NE(texts.Get("Вперёд, солдат! Forward!", other), nullptr) << size;
        EXPECT_GT(texts.Measure("Вперёд", size, other.bold), texts.Measure("Вперёд", size / 2, other.bold))
            << size;
    }
    const TextImage* img = texts.Get("Миссия 7", style);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, w);
    EXPECT_EQ(img->h, h);
    EXPECT_TRUE(Drawn(*img) == alone) << "the same text, drawn differently";
}

TEST_F(Cyrillic, LineHeightMapsToFontSize) {
    TextCache texts(renderer_, files_);
    ASSERT_TRUE(texts.ok());
    ASSERT_EQ(TTF_Init(), 0);
    for (float px : {20.0f, 40.0f, 90.0f}) {
        TTF_Font* font = TTF_OpenFont(files_.regular.c_str(), texts.SizeForLineHeight(px));
        ASSERT_NE(font, nullptr);
        EXPECT_NEAR(TTF_FontLineSkip(font), px, 1.5) << px;
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
}  // namespace fm::sdl
