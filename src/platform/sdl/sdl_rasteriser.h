// SVG pictures rasterised to pixels, on worker threads or on the caller's, through the picture store: a
// picture found there is read instead, one rasterised is written there.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_atlas.h"
#include "platform/sdl/sdl_picture_store.h"
#include "platform/sdl/sdl_svg_bands.h"

namespace fm::sdl {

struct RasterJob {
    // What to make.
    std::shared_ptr<const std::string> svg;  // the file's text
    uint64_t content = 0;                    // its ContentHash
    int w = 0, h = 0;                        // pixels
    // What was made, once done.
    std::vector<uint32_t> pixels;  // ARGB8888, w * h
    Coverage cover;                // what of them is clear and what opaque
    bool ok = false;
    bool fromStore = false;  // read from the picture store, not rasterised
    std::string error;

    enum class State { Queued, Running, Done };
    // Guarded by the rasteriser's lock.
    State state = State::Queued;
    size_t held = 0;                  // bytes of its pixels counted as held, from its start until released
    bool forgotten = false;           // released while it ran: nobody takes its pixels
    std::unique_ptr<SvgBands> bands;  // made a band of rows at a time (the web build): how far it is
};

// The picture rasterised at w x h (its aspect kept inside that, the rest left clear), as ARGB8888.
bool RasteriseSvg(const std::string& svg, int w, int h, std::vector<uint32_t>& pixels, std::string& error);

class Rasteriser {
  public:
    // With no threads every job runs when it is waited for. A worker begins a job only while the pixels
    // of the jobs begun and not yet released, its own included, stay within `heldBytes` (or none are
    // held), so the pictures made ahead of a scene are never all in memory at once beside their textures.
    Rasteriser(PictureStore* store, int threads, size_t heldBytes = kHeldBytes);
    static constexpr size_t kHeldBytes = 2u << 20;
    ~Rasteriser();
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    // Queues a job for the workers.
    void Submit(std::shared_ptr<RasterJob> job);
    // Makes sure the job is done: runs it here if no worker has begun it, else waits for its worker.
    void Finish(RasterJob& job);
    // With no workers: works on the job here for about `seconds` (the web build's pictures, a band of
    // rows at a time, so no frame holds a whole large one); true once it is done. Elsewhere, Finish.
    bool Advance(RasterJob& job, double seconds);
    bool Done(const RasterJob& job);
    // The caller has taken the job's pixels, or no longer wants them: they stop counting as held.
    void Release(RasterJob& job);
    // Jobs queued and not yet begun are dropped (their pictures are no longer wanted).
    void DropQueued();
    size_t held();

  private:
    void Work();
    void Run(RasterJob& job);
    // Takes a queued job out of the queue to be made on this thread.
    void Begin(RasterJob& job);
    void Done(RasterJob& job, std::vector<uint32_t> pixels, bool ok, bool fromStore, std::string error);

    PictureStore* store_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<RasterJob>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    size_t heldLimit_;
    size_t held_ = 0;  // bytes of the pixels of jobs begun and not yet released
};

}  // namespace fm::sdl
