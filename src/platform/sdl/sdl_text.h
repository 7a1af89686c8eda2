// Text for the SDL back end: finding the font files, the two faces (each set to the size a text needs),
// and rendered texts kept in textures until they have gone unused for a while.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/render.h"
#include "platform/sdl/sdl_atlas.h"

namespace fm::sdl {

struct FontFiles {
    std::string regular;
    std::string bold;  // empty: the regular face made bold by the font library
};

// DejaVu Sans: `given` (or $FM_FONT) when set, else the standard font folders. On failure `error` names
// every place that was looked at.
bool FindFonts(const std::string& given, FontFiles& out, std::string& error);

struct TextStyle {
    int pixelSize = 16;  // the font's size in pixels (em)
    bool bold = false;
    bool outline = false;
    SDL_Color color{255, 255, 255, 255};  // alpha is the caller's, applied when drawn
    int wrapWidth = 0;                    // pixels; 0 keeps it on one line (line breaks still break)
    TextAnchor align = TextAnchor::Center;
};

struct TextImage {
    TexRegion region;            // where its pixels are: a texture page, or `own`
    SDL_Texture* own = nullptr;  // a texture of its own (a big text, or no atlas)
    AtlasSlot slot;
    int w = 0, h = 0;
    int pad = 0;  // outline margin on every side, already inside w and h
    uint64_t lastUsed = 0;
};

class TextCache {
  public:
    // With an atlas, texts of up to kPagedHeight pixels go into its pages.
    TextCache(SDL_Renderer* renderer, FontFiles files, Atlas* atlas = nullptr);
    static constexpr int kPagedHeight = 256;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // The text rendered in that style, or null when there is nothing to draw.
    const TextImage* Get(const std::string& text, const TextStyle& style);
    // Width in pixels of the text on one line.
    int Measure(const std::string& text, int pixelSize, bool bold);
    // Font size whose line height is `pixels`.
    int SizeForLineHeight(float pixels) const;
    // Drops texts that have not been used for a while.
    void EndFrame();
    // Drops every text (the scene they were drawn for has gone); the fonts stay.
    void Clear();
    size_t count() const { return texts_.size(); }

  private:
    TTF_Font* Font(int pixelSize, bool bold);
    SDL_Surface* RenderOutlined(TTF_Font* font, const std::string& text, const TextStyle& style, int& pad);
    void Drop(TextImage& img);

    // A face open at one size at a time: a face a size holds its tables and glyphs twice over (about
    // 200 kB each), and texts are rendered rarely, when first shown.
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    SDL_Renderer* renderer_;
    Atlas* atlas_;
    FontFiles files_;
    bool ok_ = false;
    bool started_ = false;
    std::string error_;
    float lineSkip_ = 1.164f;  // line height over font size
    uint64_t frame_ = 0;
    Face faces_[2];  // regular, bold
    std::unordered_map<std::string, TextImage> texts_;
    std::string key_;  // reused for lookups
};

}  // namespace fm::sdl
