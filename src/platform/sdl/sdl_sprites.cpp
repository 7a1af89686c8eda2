#include "platform/sdl/sdl_sprites.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/files.h"
#include "platform/report.h"

namespace fm::sdl {

namespace {
// A picture serves drawings up to this much smaller or larger than itself.
constexpr double kReuse = 1.25;
// Frames a sprite is drawn at one size that no picture serves exactly before that size is rasterised.
constexpr int kSettleFrames = 30;
// A size unused this long is dropped when the same picture is in use at another size (after a resize).
constexpr uint64_t kStaleFrames = 300;
// Pictures at most this many pixels in their own size are checked for being one colour when they are
// drawn at over twice it (a white square stretched over the screen is eight pixels, not millions).
constexpr float kFlatCheckArea = 64 * 64;
constexpr size_t kMostSvgBytes = 16u << 20;  // a picture of the game is a few kilobytes

bool OneColour(const std::vector<uint32_t>& pixels) {
    return !pixels.empty() &&
           std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == pixels.front(); });
}

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t budgetBytes, SpriteCacheOptions options)
    : renderer_(renderer),
      budget_(budgetBytes),
      options_(options),
      rasteriser_(std::make_unique<Rasteriser>(options.store, options.threads)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) maxW_ = std::min(maxW_, info.max_texture_width);
        if (info.max_texture_height > 0) maxH_ = std::min(maxH_, info.max_texture_height);
    }
}

SpriteCache::~SpriteCache() {
    rasteriser_.reset();  // no worker is left holding a job
    for (auto& [name, f] : files_)
        for (auto& e : f.sizes) Drop(*e);
}

size_t SpriteCache::textures() const {
    size_t n = 0;
    for (auto& [name, f] : files_)
        for (auto& e : f.sizes)
            if (e->region.texture) ++n;
    return n;
}

SpriteCache::File* SpriteCache::Open(const Sprite& sprite) {
    if (sprite.width <= 0 || sprite.height <= 0) return nullptr;
    File& file = files_[sprite.file.string()];  // nodes stay put: entries keep a pointer to their file
    if (!file.read) {
        file.name = sprite.file.string();
        file.read = true;
        auto svg = std::make_shared<std::string>();
        std::string problem;
        if (ReadRegularFile(sprite.file, kMostSvgBytes, *svg, problem) != FileRead::Ok || svg->empty()) {
            Report(sprite.file.string(),
                   "the sprite could not be read: it " + (problem.empty() ? "is empty" : problem));
            file.failed = true;
        }
        const uint64_t content = ContentHash(*svg);
        if (content != file.content) file.flat = -1;  // changed since it was last read
        file.content = content;
        file.svg = std::move(svg);
    }
    return file.failed ? nullptr : &file;
}

double SpriteCache::ScaleFor(const Sprite& sprite, const File& file, float pixelW, float pixelH) const {
    if (file.flat == 1) return 1.0;
    double s = std::max(pixelW / sprite.width, pixelH / sprite.height);
    // No bigger than the renderer takes.
    s = std::min({s, maxW_ / static_cast<double>(sprite.width), maxH_ / static_cast<double>(sprite.height)});
    return s > 0 && std::isfinite(s) ? s : 0.0;
}

SpriteCache::Entry* SpriteCache::Serving(File& file, double scale, bool pending, bool& poor) {
    Entry *up = nullptr, *down = nullptr;  // the nearest at least as large, and the nearest smaller
    for (auto& e : file.sizes) {
        if ((e->job != nullptr) != pending || (!pending && !e->region.texture)) continue;
        if (e->scale >= scale * (1 - 1e-4)) {
            if (!up || e->scale < up->scale) up = e.get();
        } else if (!down || e->scale > down->scale) {
            down = e.get();
        }
    }
    poor = false;
    if (up && up->scale <= scale * kReuse) return up;
    poor = true;
    if (down && down->scale * kReuse >= scale) return down;
    return up;
}

SpriteCache::Entry& SpriteCache::Make(const Sprite& sprite, File& file, double scale, bool ahead) {
    const int w = std::max(1, static_cast<int>(std::ceil(sprite.width * scale - 1e-3)));
    const int h = std::max(1, static_cast<int>(std::ceil(sprite.height * scale - 1e-3)));
    for (auto& e : file.sizes)
        if (e->w == w && e->h == h) return *e;
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.file = &file;
    e.w = w;
    e.h = h;
    e.scale = scale;
    e.lastUsed = frame_;
    e.job = std::make_shared<RasterJob>();
    e.job->svg = file.svg;
    e.job->content = file.content;
    e.job->w = w;
    e.job->h = h;
    file.sizes.push_back(std::move(entry));
    if (ahead) {
        rasteriser_->Submit(e.job);
        waiting_.push_back(&e);
    } else {
        rasteriser_->Finish(*e.job);
        Complete(e);
    }
    return e;
}

void SpriteCache::CheckFlat(const Sprite& sprite, File& file, double scale) {
    if (file.flat != -1 || scale <= 2 || sprite.width * sprite.height > kFlatCheckArea) return;
    Make(sprite, file, 1.0, false);  // its own size tells
    if (file.flat == -1) file.flat = 0;
}

void SpriteCache::Complete(Entry& e) {
    std::shared_ptr<RasterJob> job = std::move(e.job);
    std::erase(waiting_, &e);
    Put(e, *job);
    rasteriser_->Release(*job);
}

void SpriteCache::Put(Entry& e, const RasterJob& job) {
    File* file = e.file;
    const std::string& name = file->name;
    if (!job.ok) {
        Report(name, "the sprite could not be drawn at " + std::to_string(e.w) + "x" + std::to_string(e.h) +
                         ": " + job.error);
        file->failed = true;
        if (e.slot && options_.atlas) options_.atlas->Free(e.slot);  // room planned for it
        return;
    }
    if (job.fromStore)
        ++fromStore_;
    else {
        ++rasterised_;
        ++madeThisFrame_;
    }
    if (file->flat == -1 && e.scale == 1.0) file->flat = OneColour(job.pixels) ? 1 : 0;
    const int pitch = e.w * 4;
    if (!(options_.atlas && options_.atlas->Place(job.pixels.data(), pitch, e.w, e.h, e.slot, e.region))) {
        e.own = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e.w, e.h);
        if (!e.own || SDL_UpdateTexture(e.own, nullptr, job.pixels.data(), pitch) != 0) {
            Report(name, "the sprite could not be put in a texture at " + std::to_string(e.w) + "x" +
                             std::to_string(e.h) + ": " + SDL_GetError());
            if (e.own) SDL_DestroyTexture(e.own);
            e.own = nullptr;
            file->failed = true;
            return;
        }
        SDL_SetTextureBlendMode(e.own, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.own, SDL_ScaleModeLinear);
        e.region = {e.own, 0, 0, 1, 1};
    }
    e.region.cover = job.cover;
    e.bytes = static_cast<size_t>(e.w) * e.h * 4;
    bytes_ += e.bytes;
}

const TexRegion* SpriteCache::Get(const Sprite& sprite, float pixelW, float pixelH) {
    File* file = Open(sprite);
    if (!file) return nullptr;
    double s = ScaleFor(sprite, *file, pixelW, pixelH);
    if (!(s > 0)) return nullptr;
    CheckFlat(sprite, *file, s);
    if (file->failed) return nullptr;
    s = ScaleFor(sprite, *file, pixelW, pixelH);
    bool poor = false;
    Entry* e = Serving(*file, s, false, poor);
    if (e && poor && file->settleFrame != frame_) {
        // Drawn at a size no picture serves well: once it has stayed there a while, rasterise that size.
        file->settleFrame = frame_;
        if (std::fabs(s / file->settling - 1) < 0.02) {
            ++file->settledFrames;
        } else {
            file->settling = s;
            file->settledFrames = 1;
        }
        if (file->settledFrames >= kSettleFrames) {
            file->settledFrames = 0;
            bool poorAhead = false;
            Entry* coming = Serving(*file, s, true, poorAhead);
            if (!coming || poorAhead) Make(sprite, *file, s, true);
        }
    }
    if (!e && options_.threads > 0) {
        // Every picture there is is too small (a panel growing in): the largest serves, drawn larger, for
        // the frames until this size is made in the background, rather than the frame waiting for it.
        for (auto& x : file->sizes)
            if (!x->job && x->region.texture && (!e || x->scale > e->scale)) e = x.get();
        if (e) {
            bool poorAhead = false;
            Entry* coming = Serving(*file, s, true, poorAhead);
            if (!coming || poorAhead) Make(sprite, *file, s, true);
        }
    }
    if (!e) {
        e = Serving(*file, s, true, poor);  // being made: wait for it, unless it is far off the size
        if (e && !poor) {
            rasteriser_->Finish(*e->job);
            Complete(*e);
        } else {
            e = &Make(sprite, *file, s, false);
            if (e->job) {  // the same size was on its way
                rasteriser_->Finish(*e->job);
                Complete(*e);
            }
        }
    }
    e->lastUsed = frame_;
    return e->region.texture ? &e->region : nullptr;
}

void SpriteCache::Want(const Sprite& sprite, float pixelW, float pixelH) {
    File* file = Open(sprite);
    if (!file) return;
    double s = ScaleFor(sprite, *file, pixelW, pixelH);
    if (!(s > 0)) return;
    CheckFlat(sprite, *file, s);
    if (file->failed) return;
    s = ScaleFor(sprite, *file, pixelW, pixelH);
    bool poor = false;
    if (Serving(*file, s, false, poor) && !poor) return;
    if (Serving(*file, s, true, poor) && !poor) return;
    Make(sprite, *file, s, true);
}

void SpriteCache::PlanWaiting(const std::vector<SDL_Point>& others) {
    if (!options_.atlas) return;
    std::vector<PlannedPicture> planned;
    for (Entry* e : waiting_)
        if (!e->slot) planned.push_back({e->w, e->h, &e->slot});
    for (const SDL_Point& p : others) planned.push_back({p.x, p.y, nullptr});
    options_.atlas->Plan(std::move(planned));
}

void SpriteCache::Upload(double seconds) {
    const double until = Seconds() + seconds;
    const bool workers = options_.threads > 0;
    for (size_t i = 0; i < waiting_.size();) {
        const double now = Seconds();
        if (now >= until) break;
        Entry& e = *waiting_[i];
        // With no workers, the pictures asked for ahead are made here, as time allows: a large one over
        // several frames where the rasteriser can (the web build's, a band of rows at a time).
        if (workers && !rasteriser_->Done(*e.job)) {
            ++i;
            continue;
        }
        if (!workers && !rasteriser_->Advance(*e.job, until - now)) break;
        rasteriser_->Finish(*e.job);
        Complete(e);  // takes it off the list
    }
}

void SpriteCache::Drop(Entry& e) {
    if (e.job) {
        if (rasteriser_) rasteriser_->Release(*e.job);
        e.job.reset();
    }
    if (e.slot && options_.atlas) options_.atlas->Free(e.slot);
    if (e.own) SDL_DestroyTexture(e.own);
    e.own = nullptr;
    e.region = {};
    bytes_ -= e.bytes;
    e.bytes = 0;
}

void SpriteCache::Clear() {
    rasteriser_->DropQueued();
    waiting_.clear();
    for (auto& [name, f] : files_) {
        for (auto& e : f.sizes) Drop(*e);
        f.sizes.clear();
        f.settledFrames = 0;
        // The text too: read again when the picture is next drawn. A file that failed stays failed, so it
        // is reported once.
        f.svg.reset();
        f.read = f.failed;
    }
}

void SpriteCache::Evict() {
    // Sizes of a picture that is now drawn at another size.
    for (auto& [name, f] : files_) {
        uint64_t newest = 0;
        for (auto& e : f.sizes) newest = std::max(newest, e->lastUsed);
        std::erase_if(f.sizes, [&](std::unique_ptr<Entry>& e) {
            if (e->job || e->lastUsed + kStaleFrames >= newest) return false;
            Drop(*e);
            return true;
        });
    }
    if (bytes_ <= budget_) return;
    // Over budget: the least recently used first, never one drawn this frame.
    struct Victim {
        uint64_t lastUsed;
        File* file;
        Entry* entry;
    };
    std::vector<Victim> all;
    for (auto& [name, f] : files_)
        for (auto& e : f.sizes)
            if (!e->job && e->lastUsed < frame_) all.push_back({e->lastUsed, &f, e.get()});
    std::sort(all.begin(), all.end(),
              [](const Victim& a, const Victim& b) { return a.lastUsed < b.lastUsed; });
    for (const auto& v : all) {
        if (bytes_ <= budget_) break;
        Drop(*v.entry);
        std::erase_if(v.file->sizes, [&](const std::unique_ptr<Entry>& e) { return e.get() == v.entry; });
    }
}

void SpriteCache::EndFrame() {
    if (bytes_ > budget_ || frame_ % 60 == 0) Evict();
    ++frame_;
    madeThisFrame_ = 0;
}

}  // namespace fm::sdl
