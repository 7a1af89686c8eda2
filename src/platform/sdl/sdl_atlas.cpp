#include "platform/sdl/sdl_atlas.h"

#include <algorithm>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fm::sdl {

namespace {
constexpr int kBorder = 1;  // pixels copied from a picture's edge on each side of it
constexpr int kWhite = 4;   // side of a page's white corner, border included
// Shelf heights go up in steps of this, so pictures of about one height share shelves.
constexpr int kShelfStep = 4;
}  // namespace

Atlas::Atlas(SDL_Renderer* renderer, int pageW, int pageH, int maxH)
    : renderer_(renderer), pageW_(pageW), pageH_(pageH), maxH_(maxH), maxTexH_(4096) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) pageW_ = std::min(pageW_, info.max_texture_width);
        if (info.max_texture_height > 0) maxTexH_ = info.max_texture_height;
    }
    pageH_ = std::min(pageH_, maxTexH_);
    maxH_ = std::min(maxH_, pageH_ - 2 * kBorder);
}

size_t Atlas::Footprint(int w, int h) {
    return static_cast<size_t>(w + 2 * kBorder) * static_cast<size_t>(h + 2 * kBorder);
}

void Atlas::PlanPage(size_t pixels) {
    // A quarter more than known, for the texts and the pictures that come later; in rows of 64.
    const size_t rows = (pixels + pixels / 4) / static_cast<size_t>(pageW_) + 1;
    planned_ = static_cast<int>(
        std::min<size_t>((rows + 63) / 64 * 64, static_cast<size_t>(std::min(maxTexH_, 4096))));
}

Atlas::~Atlas() {
    Clear();
}

bool Atlas::Takes(int w, int h) const {
    // A tall picture would leave little room for the rest: it keeps a texture of its own.
    return w > 0 && h > 0 && w + 2 * kBorder <= pageW_ && h <= maxH_;
}

Atlas::Page* Atlas::NewPage(int& index, int atLeast) {
    const int h = std::min(maxTexH_, std::max(planned_ > 0 ? planned_ : pageH_, atLeast));
    planned_ = 0;
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageW_, h);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto page = std::make_unique<Page>();
    page->texture = tex;
    page->h = h;
    // The white corner: the first slot of the first shelf, for as long as the page lives.
    int x = 0, y = 0;
    Reserve(*page, kWhite, kWhite, x, y);
    const std::vector<uint32_t> white(kWhite * kWhite, 0xFFFFFFFFu);
    const SDL_Rect corner{x, y, kWhite, kWhite};
    SDL_UpdateTexture(tex, &corner, white.data(), kWhite * 4);
    page->live = 0;  // the corner does not keep a page
    auto free = std::find(pages_.begin(), pages_.end(), nullptr);
    if (free == pages_.end()) free = pages_.insert(pages_.end(), nullptr);
    index = static_cast<int>(free - pages_.begin());
    *free = std::move(page);
    return free->get();
}

bool Atlas::Reserve(Page& page, int w, int h, int& x, int& y) {
    // The lowest shelf it fits that is at most twice its height: a freed slot of it, else its free room.
    Shelf* best = nullptr;
    Span* hole = nullptr;
    for (Shelf& s : page.shelves) {
        if (s.h < h || s.h > std::max(2 * h, h + 2 * kShelfStep)) continue;
        if (best && s.h >= best->h) continue;
        Span* fit = nullptr;
        for (Span& span : s.holes)
            if (span.w >= w) {
                fit = &span;
                break;
            }
        if (!fit && s.end + w > pageW_) continue;
        best = &s;
        hole = fit;
    }
    if (!best) {
        const int sh = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
        if (page.top + sh > page.h) return false;
        page.shelves.push_back({page.top, sh, 0, {}, 0});
        page.top += sh;
        best = &page.shelves.back();
    }
    y = best->y;
    ++best->live;
    if (hole) {
        x = hole->x;
        hole->x += w;
        hole->w -= w;
        std::erase_if(best->holes, [](const Span& s) { return s.w == 0; });
        return true;
    }
    x = best->end;
    best->end += w;
    return true;
}

void Atlas::Upload(Page& page, const void* pixels, int pitch, int w, int h, int x, int y) {
    // The picture with its edge copied once around it.
    const int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
    bordered_.resize(static_cast<size_t>(bw) * bh);
    for (int row = 0; row < bh; ++row) {
        const int sy = std::clamp(row - kBorder, 0, h - 1);
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + sy * pitch);
        uint32_t* dst = bordered_.data() + static_cast<size_t>(row) * bw;
        std::memcpy(dst + kBorder, src, static_cast<size_t>(w) * 4);
        for (int b = 0; b < kBorder; ++b) {
            dst[b] = src[0];
            dst[bw - 1 - b] = src[w - 1];
        }
    }
    const SDL_Rect rect{x, y, bw, bh};
    SDL_UpdateTexture(page.texture, &rect, bordered_.data(), bw * 4);
}

bool Atlas::Place(const void* pixels, int pitch, int w, int h, AtlasSlot& slot, TexRegion& region) {
    if (!Takes(w, h)) return false;
    const int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
    int index = -1, x = 0, y = 0;
    Page* page = nullptr;
    for (size_t i = 0; i < pages_.size() && !page; ++i)
        if (pages_[i] && Reserve(*pages_[i], bw, bh, x, y)) {
            page = pages_[i].get();
            index = static_cast<int>(i);
        }
    if (!page) {
        page = NewPage(index, bh + kWhite);
        if (!page || !Reserve(*page, bw, bh, x, y)) return false;
    }
    ++page->live;
    Upload(*page, pixels, pitch, w, h, x, y);
    slot = {index, x, y, bw, bh, generation_};
    // A thousandth of a pixel in: a renderer that cuts texture coordinates down to whole pixels (the
    // software one) then lands on the picture's own first pixel, not on the one before it.
    constexpr float kIn = 1e-3f;
    const float pw = static_cast<float>(pageW_), ph = static_cast<float>(page->h);
    region.texture = page->texture;
    region.u0 = (static_cast<float>(x + kBorder) + kIn) / pw;
    region.v0 = (static_cast<float>(y + kBorder) + kIn) / ph;
    region.u1 = (static_cast<float>(x + kBorder + w) + kIn) / pw;
    region.v1 = (static_cast<float>(y + kBorder + h) + kIn) / ph;
    return true;
}

void Atlas::Free(AtlasSlot& slot) {
    if (!slot || slot.generation != generation_ || slot.page >= static_cast<int>(pages_.size()) ||
        !pages_[slot.page]) {
        slot = {};
        return;
    }
    Page& page = *pages_[slot.page];
    for (size_t i = 0; i < page.shelves.size(); ++i) {
        Shelf& s = page.shelves[i];
        if (s.y != slot.y) continue;
        --s.live;
        s.holes.push_back({slot.x, slot.w});
        std::sort(s.holes.begin(), s.holes.end(), [](const Span& a, const Span& b) { return a.x < b.x; });
        std::vector<Span> merged;
        for (const Span& h : s.holes) {
            if (!merged.empty() && merged.back().x + merged.back().w == h.x)
                merged.back().w += h.w;
            else
                merged.push_back(h);
        }
        if (!merged.empty() && merged.back().x + merged.back().w == s.end) {
            s.end = merged.back().x;
            merged.pop_back();
        }
        s.holes = std::move(merged);
        break;
    }
    // Empty shelves at the bottom give their rows back.
    while (!page.shelves.empty() && page.shelves.back().live == 0 && page.shelves.size() > 1) {
        page.top = page.shelves.back().y;
        page.shelves.pop_back();
    }
    if (--page.live == 0) {
        SDL_DestroyTexture(page.texture);
        pages_[slot.page].reset();
    }
    slot = {};
}

bool Atlas::White(SDL_Texture* texture, TexRegion& white) const {
    if (!texture) return false;
    for (const auto& p : pages_)
        if (p && p->texture == texture) {
            const float pw = static_cast<float>(pageW_), ph = static_cast<float>(p->h);
            white = {texture, 1 / pw, 1 / ph, (kWhite - 1) / pw, (kWhite - 1) / ph};
            return true;
        }
    return false;
}

void Atlas::Clear() {
    bool freed = false;
    for (auto& p : pages_)
        if (p) {
            SDL_DestroyTexture(p->texture);
            freed = true;
        }
    pages_.clear();
    bordered_ = {};
    ++generation_;
#if defined(__GLIBC__)
    // The pages' memory back to the system: big blocks freed after others may sit in the heap otherwise.
    if (freed) malloc_trim(0);
#endif
}

size_t Atlas::pages() const {
    return static_cast<size_t>(
        std::count_if(pages_.begin(), pages_.end(), [](const auto& p) { return p != nullptr; }));
}

size_t Atlas::bytes() const {
    size_t n = 0;
    for (const auto& p : pages_)
        if (p) n += static_cast<size_t>(pageW_) * p->h * 4;
    return n;
}

}  // namespace fm::sdl
