#include "platform/sdl/sdl_svg_bands.h"

#if defined(__EMSCRIPTEN__)
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

// SDL2_image's SVG reader, set up as SDL2_image sets it up (IMG_svg.c), so the pictures are its own.
#define free SDL_free
#define malloc SDL_malloc
#undef memcpy
#define memcpy SDL_memcpy
#undef memset
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#undef strchr
#define strchr SDL_strchr
#undef strcmp
#define strcmp SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll
#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf SDL_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf SDL_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
#define sqrt SDL_sqrt
#define sqrtf SDL_sqrtf
#define tanf SDL_tanf
#define roundf SDL_roundf
#undef HAVE_STDIO_H
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#define NANOSVGRAST_IMPLEMENTATION
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#include <nanosvg/nanosvg.h>
#include <nanosvg/nanosvgrast.h>
#pragma clang diagnostic pop
#undef free
#undef malloc
#undef memcpy
#undef memset
#undef qsort
#undef realloc
#undef sscanf
#undef strchr
#undef strcmp
#undef strncmp
#undef strncpy
#undef strlen
#undef strstr
#undef strtol
#undef strtoll
#undef acosf
#undef atan2f
#undef cosf
#undef ceilf
#undef fabs
#undef fabsf
#undef floorf
#undef fmodf
#undef pow
#undef sinf
#undef sqrt
#undef sqrtf
#undef tanf
#undef roundf

namespace fm::sdl {

namespace {
constexpr int kFirstBand = 16;  // rows of the first band, which tells how long a row takes
}

struct SvgBands::Parts {
    NSVGimage* image = nullptr;
    NSVGrasterizer* rasterizer = nullptr;
    float scale = 1;
    int w = 0, h = 0;    // what was asked for
    int sw = 0, sh = 0;  // what the reader makes (a pixel short where the aspect is kept)
    int row = 0;         // rows done
    double perRow = 0;   // seconds a row took, so far
    std::vector<uint8_t> rgba;
    std::vector<NSVGshape*> shapes;  // every shape, in drawing order
    ~Parts() {
        Relink(0, 0, true);  // the whole list again, for the reader to free
        if (rasterizer) nsvgDeleteRasterizer(rasterizer);
        if (image) nsvgDelete(image);
    }
    // The image's list of shapes made of those that reach rows [top, bottom) (or all), in their order:
    // the reader goes through every shape of its list for each band, so a band takes only its own.
    void Relink(int top, int bottom, bool all) {
        if (!image) return;
        NSVGshape** link = &image->shapes;
        for (NSVGshape* shape : shapes) {
            // A stroke reaches past the path's box by half its width, a mitred corner by more.
            const float reach =
                (shape->strokeWidth * std::max(1.0f, shape->miterLimit) + 2.0f) * scale + 2.0f;
            if (all ||
                (shape->bounds[1] * scale - reach < bottom && shape->bounds[3] * scale + reach > top)) {
                *link = shape;
                link = &shape->next;
            }
        }
        *link = nullptr;
    }
};

SvgBands::SvgBands() : parts_(std::make_unique<Parts>()) {}
SvgBands::~SvgBands() = default;

bool SvgBands::Begin(const std::string& svg, int w, int h, std::string& error) {
    Parts& p = *parts_;
    std::string text = svg;  // the reader writes into its input
    p.image = nsvgParse(text.data(), "px", 96.0f);
    if (!p.image || p.image->width <= 0.0f || p.image->height <= 0.0f) {
        error = "Couldn't parse SVG image";
        return false;
    }
    p.rasterizer = nsvgCreateRasterizer();
    if (!p.rasterizer) {
        error = "Couldn't create SVG rasterizer";
        return false;
    }
    p.w = w;
    p.h = h;
    p.scale = SDL_min(static_cast<float>(w) / p.image->width, static_cast<float>(h) / p.image->height);
    p.sw = static_cast<int>(SDL_ceilf(p.image->width * p.scale));
    p.sh = static_cast<int>(SDL_ceilf(p.image->height * p.scale));
    p.rgba.assign(static_cast<size_t>(p.sw) * p.sh * 4, 0);
    for (NSVGshape* shape = p.image->shapes; shape; shape = shape->next) p.shapes.push_back(shape);
    return true;
}

bool SvgBands::Step(double seconds) {
    Parts& p = *parts_;
    const double start = emscripten_get_now() / 1000.0;
    const double until = start + seconds;
    const int pitch = p.sw * 4;
    while (p.row < p.sh) {
        const double now = emscripten_get_now() / 1000.0;
        // As many rows as the time left holds (counted in double: a long time over a quick row is more
        // rows than an int holds).
        const double fit = p.perRow > 0 ? (until - now) / p.perRow : kFirstBand;
        if (now > start && fit < 1) break;  // the time is up; at least one band a step
        const int rows = static_cast<int>(std::clamp(fit, 1.0, static_cast<double>(p.sh - p.row)));
        p.Relink(p.row, p.row + rows, rows == p.sh);
        nsvgRasterize(p.rasterizer, p.image, 0.0f, static_cast<float>(-p.row), p.scale,
                      p.rgba.data() + static_cast<size_t>(p.row) * pitch, p.sw, rows, pitch);
        const double took = emscripten_get_now() / 1000.0 - now;
        p.perRow = std::max(p.perRow * 0.5, took / rows);
        p.row += rows;
    }
    return p.row >= p.sh;
}

void SvgBands::TakePixels(std::vector<uint32_t>& pixels) {
    Parts& p = *parts_;
    // RGBA bytes to ARGB words, into the size asked for; a pixel the reader came short by stays clear.
    pixels.assign(static_cast<size_t>(p.w) * p.h, 0);
    const int cw = std::min(p.w, p.sw), ch = std::min(p.h, p.sh);
    for (int y = 0; y < ch; ++y) {
        const uint8_t* src = p.rgba.data() + static_cast<size_t>(y) * p.sw * 4;
        uint32_t* dst = pixels.data() + static_cast<size_t>(y) * p.w;
        for (int x = 0; x < cw; ++x, src += 4)
            dst[x] = uint32_t{src[3]} << 24 | uint32_t{src[0]} << 16 | uint32_t{src[1]} << 8 | src[2];
    }
    p.rgba = {};
}

}  // namespace fm::sdl
#else
// The desktop's pictures are made whole, on worker threads (sdl_rasteriser.cpp): nothing here is used.
namespace fm::sdl {
struct SvgBands::Parts {};
SvgBands::SvgBands() = default;
SvgBands::~SvgBands() = default;
bool SvgBands::Begin(const std::string&, int, int, std::string& error) {
    error = "pictures are made a band at a time in the web build only";
    return false;
}
bool SvgBands::Step(double) {
    return true;
}
void SvgBands::TakePixels(std::vector<uint32_t>& pixels) {
    pixels.clear();
}
}  // namespace fm::sdl
#endif
