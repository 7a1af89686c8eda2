#include "platform/sdl/sdl_sprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/files.h"
#include "platform/report.h"

namespace fm::sdl {

namespace {
constexpr double kStep = 1.25;
constexpr int kMinStep = -24, kMaxStep = 24;
// A size unused this long is dropped when the same picture is in use at another size (after a resize).
constexpr uint64_t kStaleFrames = 300;
constexpr size_t kMostSvgBytes = 16u << 20;  // a picture of the game is a few kilobytes
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) maxW_ = std::min(maxW_, info.max_texture_width);
        if (info.max_texture_height > 0) maxH_ = std::min(maxH_, info.max_texture_height);
    }
}

SpriteCache::~SpriteCache() {
    for (auto& [name, f] : files_)
        for (auto& [step, e] : f.sizes) SDL_DestroyTexture(e.texture);
}

size_t SpriteCache::textures() const {
    size_t n = 0;
    for (auto& [name, f] : files_) n += f.sizes.size();
    return n;
}

SDL_Texture* SpriteCache::Get(const Sprite& sprite, float pixelW, float pixelH) {
    if (sprite.width <= 0 || sprite.height <= 0) return nullptr;
    const double scale = std::max(pixelW / sprite.width, pixelH / sprite.height);
    if (!(scale > 0)) return nullptr;
    int step = static_cast<int>(std::ceil(std::log(scale) / std::log(kStep) - 1e-6));
    step = std::clamp(step, kMinStep, kMaxStep);
    // No bigger than the renderer takes.
    while (step > kMinStep &&
           (sprite.width * std::pow(kStep, step) > maxW_ || sprite.height * std::pow(kStep, step) > maxH_))
        --step;
    File& file = files_[sprite.file.string()];
    if (file.failed) return nullptr;
    auto it = file.sizes.find(step);
    if (it != file.sizes.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    return Rasterise(sprite, file, step);
}

SDL_Texture* SpriteCache::Rasterise(const Sprite& sprite, File& file, int step) {
    if (file.svg.empty()) {
        std::string problem;
        if (ReadRegularFile(sprite.file, kMostSvgBytes, file.svg, problem) != FileRead::Ok ||
            file.svg.empty()) {
            Report(sprite.file.string(),
                   "the sprite could not be read: it " + (problem.empty() ? "is empty" : problem));
            file.failed = true;
            return nullptr;
        }
    }
    const double s = std::pow(kStep, step);
    const int w = std::max(1, static_cast<int>(std::ceil(sprite.width * s - 1e-3)));
    const int h = std::max(1, static_cast<int>(std::ceil(sprite.height * s - 1e-3)));
    SDL_RWops* rw = SDL_RWFromConstMem(file.svg.data(), static_cast<int>(file.svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!tex) {
        Report(sprite.file.string(), "the sprite could not be drawn at " + std::to_string(w) + "x" +
                                         std::to_string(h) + ": " + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        file.failed = true;
        return nullptr;
    }
    Entry e;
    e.texture = tex;
    e.bytes = static_cast<size_t>(surface->w) * surface->h * 4;
    e.lastUsed = frame_;
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    bytes_ += e.bytes;
    ++madeThisFrame_;
    file.sizes[step] = e;
    return tex;
}

void SpriteCache::Evict() {
    // Sizes of a picture that is now drawn at another size.
    for (auto& [name, f] : files_) {
        uint64_t newest = 0;
        for (auto& [step, e] : f.sizes) newest = std::max(newest, e.lastUsed);
        for (auto it = f.sizes.begin(); it != f.sizes.end();) {
            if (it->second.lastUsed + kStaleFrames < newest) {
                bytes_ -= it->second.bytes;
                SDL_DestroyTexture(it->second.texture);
                it = f.sizes.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (bytes_ <= budget_) return;
    // Over budget: the least recently used first, never one drawn this frame.
    struct Victim {
        uint64_t lastUsed;
        File* file;
        int step;
    };
    std::vector<Victim> all;
    for (auto& [name, f] : files_)
        for (auto& [step, e] : f.sizes)
            if (e.lastUsed < frame_) all.push_back({e.lastUsed, &f, step});
    std::sort(all.begin(), all.end(),
              [](const Victim& a, const Victim& b) { return a.lastUsed < b.lastUsed; });
    for (const auto& v : all) {
        if (bytes_ <= budget_) break;
        auto it = v.file->sizes.find(v.step);
        bytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.texture);
        v.file->sizes.erase(it);
    }
}

void SpriteCache::EndFrame() {
    if (bytes_ > budget_ || frame_ % 60 == 0) Evict();
    ++frame_;
    madeThisFrame_ = 0;
}

}  // namespace fm::sdl
