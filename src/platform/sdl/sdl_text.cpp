/*
 * Locates the TrueType files to draw with, then turns strings into outlined textures and keeps
 * those for reuse. A lookup builds a byte key from the text and its style; on a miss the face is
 * set to the right size, the glyphs are composited over their outline in a surface, and that goes
 * to an atlas page or a texture of its own. The two faces are shared by measuring and rendering,
 * so a size set for one text holds until another asks for a different one. Images are stamped with
 * a frame counter that has to advance once a frame, since it decides when unused ones are
 * released.
 */
#include "platform/sdl/sdl_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/report.h"

namespace fm::sdl {

namespace {

namespace fs = std::filesystem;

// Tells only whether the path is a regular file; it opens nothing. With the error_code overload, a
// missing or forbidden folder counts as no instead of throwing.
bool Readable(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The order is the search order, as FindFonts stops at the first folder holding the regular face:
// a system copy wins over the user's, and that over the one beside the program. Variables that are
// set but empty are skipped, since they would give a path relative to the working directory.
std::vector<fs::path> FontFolders() {
    std::vector<fs::path> dirs = {
        "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
        "/usr/share/fonts/truetype",        "/usr/local/share/fonts",  "/usr/share/fonts"};
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dirs.push_back(fs::path(xdg) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(fs::path(home) / ".local/share/fonts");
        dirs.push_back(fs::path(home) / ".fonts");
    }
    // Shipped beside the program (the packaged game brings its own copy).
    if (char* base = SDL_GetBasePath()) {
        dirs.push_back(fs::path(base) / "fonts");
        SDL_free(base);
    }
    dirs.insert(dirs.end(), {"/Library/Fonts", "/System/Library/Fonts/Supplemental", "C:/Windows/Fonts"});
    return dirs;
}

// The bold face that sits beside a regular one: DejaVuSans.ttf -> DejaVuSans-Bold.ttf.
std::string BoldBeside(const fs::path& regular) {
    fs::path bold = regular;
    bold.replace_filename(regular.stem().string() + "-Bold" + regular.extension().string());
    return Readable(bold) ? bold.string() : std::string{};
}

void AppendKey(std::string& key, const void* data, size_t n) {
    key.append(static_cast<const char*>(data), n);
}

// Alpha of the text spread by `radius` pixels over a disc (the offsets with dx² + dy² <= r² + r): the
// outline's shape. Each row of the disc is a run of 2k + 1 pixels, so the rows are spread sideways first,
// once for every k, and the disc is the largest of its rows.
std::vector<uint8_t> Dilate(const SDL_Surface* s, int pad, int radius, int outW, int outH) {
    // The text sits `pad` pixels in from the top left, so outW and outH must be at least its size
    // plus `pad`. With a margin as wide as the radius on every side, the spread is not cut off.
    const size_t n = static_cast<size_t>(outW) * outH;
    // across[k]: the largest alpha within k pixels to either side.
    std::vector<std::vector<uint8_t>> across(static_cast<size_t>(radius) + 1, std::vector<uint8_t>(n, 0));
    std::vector<uint8_t>& src = across[0];
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) src[static_cast<size_t>(y + pad) * outW + x + pad] = row[x] >> 24;
    }
    // Width k adds just the two pixels at distance k to the result for k - 1, so a pixel costs two
    // comparisons per width instead of 2k + 1.
    for (int k = 1; k <= radius; ++k) {
        const std::vector<uint8_t>& prev = across[static_cast<size_t>(k) - 1];
        std::vector<uint8_t>& cur = across[static_cast<size_t>(k)];
        for (int y = 0; y < outH; ++y) {
            const size_t at = static_cast<size_t>(y) * outW;
            for (int x = 0; x < outW; ++x) {
                uint8_t m = prev[at + x];
                if (x - k >= 0) m = std::max(m, src[at + x - k]);
                if (x + k < outW) m = std::max(m, src[at + x + k]);
                cur[at + x] = m;
            }
        }
    }
    // For radius 2 the limit is 4 + 2 = 6. Rows 0 and ±1 reach k = 2 (4 + 0 and 4 + 1 fit), rows
    // ±2 stop at 1 (1 + 4 fits, 4 + 4 does not), so the half widths are 1, 2, 2, 2, 1.
    std::vector<int> half(static_cast<size_t>(2 * radius + 1));  // the run's half width on each row
    for (int dy = -radius; dy <= radius; ++dy) {
        int k = 0;
        while (k < radius && (k + 1) * (k + 1) + dy * dy <= radius * radius + radius) ++k;
        half[static_cast<size_t>(dy + radius)] = k;
    }
    std::vector<uint8_t> out(n, 0);
    for (int y = 0; y < outH; ++y)
        for (int dy = -radius; dy <= radius; ++dy) {
            const int sy = y + dy;
            if (sy < 0 || sy >= outH) continue;
            const uint8_t* from = across[static_cast<size_t>(half[static_cast<size_t>(dy + radius)])].data() +
                                  static_cast<size_t>(sy) * outW;
            uint8_t* to = out.data() + static_cast<size_t>(y) * outW;
            for (int x = 0; x < outW; ++x) to[x] = std::max(to[x], from[x]);
        }
    return out;
}

constexpr uint64_t kTextKeepFrames = 180;  // about three seconds

}  // namespace

// A font named by the caller comes before FM_FONT, and either one rules out the folder search: if
// it is missing the call fails rather than quietly using another font. `out` is written only on
// success, `error` only on failure.
bool FindFonts(const std::string& given, FontFiles& out, std::string& error) {
    std::string wanted = given;
    const char* env = std::getenv("FM_FONT");
    if (wanted.empty() && env && *env) wanted = env;
    if (!wanted.empty()) {
        if (!Readable(wanted)) {
            error = "the font file " + wanted + " does not exist (given " +
                    (given.empty() ? std::string("in FM_FONT") : std::string("as the font file")) + ")";
            return false;
        }
        out.regular = wanted;
        out.bold = BoldBeside(wanted);
        return true;
    }
    std::string looked;
    for (const auto& dir : FontFolders()) {
        const fs::path regular = dir / "DejaVuSans.ttf";
        if (Readable(regular)) {
            out.regular = regular.string();
            out.bold = BoldBeside(regular);
            return true;
        }
        looked += "\n  " + regular.string();
    }
    error = "the font DejaVu Sans was not found; looked for:" + looked +
            "\ninstall fonts-dejavu-core, or name a TrueType font in FM_FONT";
    return false;
}

// On failure ok_ stays false and error_ holds the reason. started_ is kept apart from ok_ because
// a font that does not open still leaves a library start to be undone by the destructor.
TextCache::TextCache(SDL_Renderer* renderer, FontFiles files, Atlas* atlas)
    : renderer_(renderer), atlas_(atlas), files_(std::move(files)) {
    if (TTF_Init() != 0) {  // counted: each cache starts and ends its own use of the library
        error_ = std::string("the font library did not start: ") + TTF_GetError();
        return;
    }
    started_ = true;
    // Line skip comes in whole pixels, so it is read at a large size to keep the rounding small:
    // 116 at size 100 gives a ratio of 1.16.
    TTF_Font* probe = TTF_OpenFont(files_.regular.c_str(), 100);
    if (!probe) {
        error_ = "the font " + files_.regular + " could not be opened: " + TTF_GetError();
        return;
    }
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(probe)) / 100.0f;
    TTF_SetFontHinting(probe, TTF_HINTING_LIGHT);
    faces_[0] = {probe, 100};  // the regular face, open from here on
    ok_ = true;
}

void TextCache::Drop(TextImage& img) {
    if (img.slot && atlas_) atlas_->Free(img.slot);
    if (img.own) SDL_DestroyTexture(img.own);
    img.own = nullptr;
    img.region = {};
}

// Pointers handed out by Get are dead after this.
void TextCache::Clear() {
    for (auto& [k, t] : texts_) Drop(t);
    texts_.clear();
}

// Fonts have to be closed before the library is shut down, and the atlas must still exist here
// because Drop gives slots back to it.
TextCache::~TextCache() {
    for (auto& [k, t] : texts_) Drop(t);
    for (Face& f : faces_)
        if (f.font) TTF_CloseFont(f.font);
    if (started_) TTF_Quit();
}

// With a ratio of 1.164, a 32 pixel line gives 27.49 and so size 27.
int TextCache::SizeForLineHeight(float pixels) const {
    return static_cast<int>(std::lround(pixels / (lineSkip_ > 0 ? lineSkip_ : 1.0f)));
}

// The returned font is the cache's own and stays at this size only until the next call for the
// same face with another size. Hinting and style are set once on opening, not at each change of
// size.
TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 2, 512);
    Face& face = faces_[bold ? 1 : 0];
    const std::string& file = bold && !files_.bold.empty() ? files_.bold : files_.regular;
    if (!face.font) {
        if (face.failed) return nullptr;
        face.font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!face.font) {
            Report(file, std::string("the font could not be opened: ") + TTF_GetError());
            face.failed = true;  // said once
            return nullptr;
        }
        face.size = pixelSize;
        // The regular file is opened a second time for this face, because the style belongs to the
        // font object: set on the regular face, it would embolden every text.
        if (bold && files_.bold.empty()) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    }
    if (face.size != pixelSize) {
        if (TTF_SetFontSize(face.font, pixelSize) != 0) {
            Report(file, "the font could not be set to " + std::to_string(pixelSize) +
                             " pixels: " + TTF_GetError());
            return nullptr;
        }
        face.size = pixelSize;
    }
    return face.font;
}

// The outline's margin is not counted, so an outlined image is 2 * pad wider than this. A failure
// measures as 0.
int TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* f = Font(pixelSize, bold);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// The glyphs are drawn in white because only their alpha is used; the style's colour comes in when
// compositing. The caller frees the surface, and null means a step failed.
SDL_Surface* TextCache::RenderOutlined(TTF_Font* font, const std::string& text, const TextStyle& style,
                                       int& pad) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* raw = style.wrapWidth > 0
                           ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, style.wrapWidth)
                           : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!raw) return nullptr;
    // The alpha is read below, and in Dilate, as the top byte of a 32-bit pixel, which holds only
    // in this format.
    SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!glyphs) return nullptr;
    // Grows with the text: size 16 gives 1 pixel, 28 gives 2, and small sizes still get 1.
    pad = style.outline ? std::max(1, static_cast<int>(std::lround(style.pixelSize / 14.0))) : 0;
    const int w = glyphs->w + 2 * pad, h = glyphs->h + 2 * pad;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(glyphs);
        return nullptr;
    }
    std::vector<uint8_t> ring;
    if (pad > 0) ring = Dilate(glyphs, pad, pad, w, h);
    // The fill over a dark outline, composited without premultiplying so edges keep their colour.
    const float fr = style.color.r, fg = style.color.g, fb = style.color.b;
    const float orr = 0x1E, og = 0x21, ob = 0x18;  // the art's ink colour
    SDL_LockSurface(glyphs);
    for (int y = 0; y < h; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            const int gx = x - pad, gy = y - pad;
            float af = 0;
            if (gx >= 0 && gy >= 0 && gx < glyphs->w && gy < glyphs->h)
                af = (reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                        gy * glyphs->pitch)[gx] >>
                      24) /
                     255.0f;
            const float ao = pad > 0 ? ring[static_cast<size_t>(y) * w + x] / 255.0f * 0.9f : 0.0f;
            const float a = af + ao * (1 - af);
            // Nothing covers this pixel, and the divisions by `a` below need it above zero.
            if (a <= 0) {
                dst[x] = 0;
                continue;
            }
            // Half-covered white over full ring: af = 0.5, ao = 0.9, k = 0.45, a = 0.95, so red is
            // (127.5 + 30 * 0.45) / 0.95, stored as 148, with alpha 242.
            const float k = ao * (1 - af);
            const auto r = static_cast<uint32_t>((fr * af + orr * k) / a + 0.5f);
            const auto g = static_cast<uint32_t>((fg * af + og * k) / a + 0.5f);
            const auto b = static_cast<uint32_t>((fb * af + ob * k) / a + 0.5f);
            dst[x] = (static_cast<uint32_t>(a * 255 + 0.5f) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    return out;
}

const TextImage* TextCache::Get(const std::string& text, const TextStyle& style) {
    if (text.empty() || style.pixelSize < 2) return nullptr;
    key_.clear();
    key_ += text;
    key_ += '\0';
    // Fields are copied out one by one, as raw bytes of the struct could include padding that
    // differs between equal styles. Alignment counts only for wrapped text, so a single line is
    // not kept once per alignment.
    const int fields[] = {style.pixelSize, style.bold, style.outline, style.wrapWidth,
                          style.wrapWidth > 0 ? static_cast<int>(style.align) : 0};
    AppendKey(key_, fields, sizeof fields);
    // Red, green and blue only: a text that fades keeps using one image.
    AppendKey(key_, &style.color, 3);
    if (auto it = texts_.find(key_); it != texts_.end()) {
        it->second.lastUsed = frame_;
        // A kept failure is stamped as used too, so it is tried again only after going unasked for
        // long enough to be dropped.
        return it->second.region.texture ? &it->second : nullptr;
    }
    TextImage img;
    img.lastUsed = frame_;
    if (TTF_Font* font = Font(style.pixelSize, style.bold)) {
        if (style.wrapWidth > 0)
            TTF_SetFontWrappedAlign(font, style.align == TextAnchor::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                          : style.align == TextAnchor::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                             : TTF_WRAPPED_ALIGN_CENTER);
        if (SDL_Surface* s = RenderOutlined(font, text, style, img.pad)) {
            img.w = s->w;
            img.h = s->h;
            // Small texts share the pages with the pictures they are drawn over.
            if (!(atlas_ && s->h <= kPagedHeight &&
                  atlas_->Place(s->pixels, s->pitch, s->w, s->h, img.slot, img.region))) {
                // Taken without an atlas, for a text taller than a page accepts, or when the atlas
                // does not place it. If no texture comes of it, the region stays empty and is
                // reported below.
                img.own = SDL_CreateTextureFromSurface(renderer_, s);
                if (img.own) {
                    SDL_SetTextureBlendMode(img.own, SDL_BLENDMODE_BLEND);
                    img.region = {img.own, 0, 0, 1, 1};
                }
            }
            SDL_FreeSurface(s);
        }
        if (!img.region.texture)
            Report("text " + Quoted(text), std::string("could not be drawn: ") + SDL_GetError());
    }
    // The map keeps its elements in place when it grows, so the returned pointer lasts until this
    // entry is dropped. Holding it over frames without calling Get again lets the entry age out.
    auto& slot = texts_[key_] = img;  // a failure is kept too, so it is not retried every frame
    return slot.region.texture ? &slot : nullptr;
}

// Sweeping only every 30th frame means a text goes once it has been idle for 181 to 210 frames.
void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            Drop(it->second);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace fm::sdl
