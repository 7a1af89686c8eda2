#include "platform/sdl/sdl_rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace fm::sdl {

namespace {
size_t Bytes(const RasterJob& job) {
    return static_cast<size_t>(job.w) * static_cast<size_t>(job.h) * 4;
}
// While a job runs its picture may be in memory twice: the SVG reader's surface and our copy of it.
size_t RunningBytes(const RasterJob& job) {
    return 2 * Bytes(job);
}
}  // namespace

bool RasteriseSvg(const std::string& svg, int w, int h, std::vector<uint32_t>& pixels, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s || SDL_LockSurface(s) != 0) {
        error = SDL_GetError();
        if (s) SDL_FreeSurface(s);
        return false;
    }
    // The reader gives RGBA bytes; the textures take ARGB words. Its size may come out a pixel short of
    // the one asked for where the aspect is kept: that pixel stays clear.
    pixels.assign(static_cast<size_t>(w) * h, 0);
    const bool rgba = s->format->format == SDL_PIXELFORMAT_RGBA32;
    const bool argb = s->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (!rgba && !argb) {
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        error = "the picture reader gave an unexpected pixel format";
        return false;
    }
    const int cw = std::min(w, s->w), ch = std::min(h, s->h);
    for (int y = 0; y < ch; ++y) {
        const auto* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        uint32_t* dst = pixels.data() + static_cast<size_t>(y) * w;
        if (argb) {
            std::memcpy(dst, src, static_cast<size_t>(cw) * 4);
            continue;
        }
        for (int x = 0; x < cw; ++x) {
            const uint32_t p = src[x];  // A B G R, from the high byte down
            dst[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

Rasteriser::Rasteriser(PictureStore* store, int threads, size_t heldBytes)
    : store_(store), heldLimit_(heldBytes) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

Rasteriser::~Rasteriser() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void Rasteriser::Run(RasterJob& job) {
    std::vector<uint32_t> pixels;
    std::string error;
    bool fromStore = store_ && store_->Read(job.content, job.w, job.h, pixels);
    bool ok = fromStore;
    if (!ok && job.bands) {  // begun a band at a time: the rest of it now
        job.bands->Step(1e9);
        job.bands->TakePixels(pixels);
        job.bands.reset();
        ok = true;
    }
    ok = ok || RasteriseSvg(*job.svg, job.w, job.h, pixels, error);
    if (ok && !fromStore && store_) store_->Write(job.content, job.w, job.h, pixels);
    Done(job, std::move(pixels), ok, fromStore, std::move(error));
}

void Rasteriser::Done(RasterJob& job, std::vector<uint32_t> pixels, bool ok, bool fromStore,
                      std::string error) {
    const Coverage cover = ok ? MeasureCoverage(pixels.data(), job.w, job.h) : Coverage{};
    std::lock_guard<std::mutex> lock(mutex_);
    job.pixels = std::move(pixels);
    job.cover = cover;
    job.ok = ok;
    job.fromStore = fromStore;
    job.error = std::move(error);
    job.state = RasterJob::State::Done;
    // Only its pixels are left, until they are taken (or at once, when nobody will take them).
    const size_t left = job.forgotten ? 0 : Bytes(job);
    if (job.forgotten) job.pixels = {};
    held_ -= job.held - left;
    job.held = left;
}

void Rasteriser::Work() {
    for (;;) {
        std::shared_ptr<RasterJob> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The next job's pixels are counted from its start; one larger than the limit goes alone.
            wake_.wait(lock, [&] {
                return stopping_ || (!queue_.empty() &&
                                     (held_ == 0 || held_ + RunningBytes(*queue_.front()) <= heldLimit_));
            });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            job->state = RasterJob::State::Running;
            job->held = RunningBytes(*job);
            held_ += job->held;
        }
        Run(*job);
        done_.notify_all();
        wake_.notify_all();  // a forgotten job's pixels have gone: room for the next
    }
}

void Rasteriser::Submit(std::shared_ptr<RasterJob> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job->state = RasterJob::State::Queued;
        queue_.push_back(std::move(job));
    }
    if (!workers_.empty()) wake_.notify_one();
}

void Rasteriser::Begin(RasterJob& job) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.get() == &job; });
    if (it != queue_.end()) queue_.erase(it);
    job.state = RasterJob::State::Running;
    job.held = RunningBytes(job);
    held_ += job.held;
}

void Rasteriser::Finish(RasterJob& job) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (job.state == RasterJob::State::Done) return;
        // Begun here a band at a time (no workers): finished here below.
        if (job.state == RasterJob::State::Running && !job.bands) {
            done_.wait(lock, [&] { return job.state == RasterJob::State::Done; });
            return;
        }
        // Not begun: taken out of the queue (if it is there) and made here rather than waited for.
        if (job.state == RasterJob::State::Queued) Begin(job);
    }
    Run(job);
}

bool Rasteriser::Advance(RasterJob& job, double seconds) {
#if defined(__EMSCRIPTEN__)
    if (workers_.empty() && !store_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (job.state == RasterJob::State::Done) return true;
            if (job.state == RasterJob::State::Queued) Begin(job);
        }
        if (!job.bands) {
            auto bands = std::make_unique<SvgBands>();
            std::string error;
            if (!bands->Begin(*job.svg, job.w, job.h, error)) {
                Done(job, {}, false, false, std::move(error));
                return true;
            }
            job.bands = std::move(bands);
        }
        if (!job.bands->Step(seconds)) return false;
        std::vector<uint32_t> pixels;
        job.bands->TakePixels(pixels);
        job.bands.reset();
        Done(job, std::move(pixels), true, false, {});
        return true;
    }
#endif
    (void)seconds;
    Finish(job);
    return true;
}

bool Rasteriser::Done(const RasterJob& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    return job.state == RasterJob::State::Done;
}

void Rasteriser::Release(RasterJob& job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (job.state == RasterJob::State::Running) {
            job.forgotten = true;  // its worker lets them go when it is done
            return;
        }
        if (!job.held) return;
        held_ -= job.held;
        job.held = 0;
    }
    wake_.notify_all();
}

size_t Rasteriser::held() {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

void Rasteriser::DropQueued() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

}  // namespace fm::sdl
