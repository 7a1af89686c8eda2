#include "platform/sdl/sdl_atlas.h"

#include <algorithm>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fm::sdl {

namespace {
// The first column of strip k of a picture w pixels across: the columns x with x * kStrips / w == k.
int StripStart(int k, int w) {
    return (k * w + Coverage::kStrips - 1) / Coverage::kStrips;
}
}  // namespace

Coverage MeasureCoverage(const uint32_t* pixels, int w, int h) {
    Coverage c;
    if (w <= 0 || h <= 0) return c;
    // The opaque rectangle: for each row, how many opaque pixels stand in each column down to it, and the
    // largest rectangle under that outline (a stack of rising heights).
    std::vector<int> up(static_cast<size_t>(w) + 1, 0);
    struct Step {
        int x, height;
    };
    std::vector<Step> stack;
    long best = 0;
    int bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
    int ix0 = w, ix1 = -1, iy0 = h, iy1 = -1;
    constexpr int S = Coverage::kStrips;
    c.stripped = w >= Coverage::kLeastStripped;
    int first[S], last[S];  // rows of ink in each strip
    std::fill(first, first + S, h);
    std::fill(last, last + S, -1);
    auto inStrip = [&](int k, int y) {
        first[k] = std::min(first[k], y);
        last[k] = y;
    };
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const uint32_t alpha = row[x] >> 24;
            up[x] = alpha == 255 ? up[x] + 1 : 0;
            if (alpha != 0) {
                ix0 = std::min(ix0, x);
                ix1 = std::max(ix1, x);
                iy0 = std::min(iy0, y);
                iy1 = y;
                if (c.stripped) {
                    // Its own strip, and the one beside it when it is within two columns of it: drawn
                    // from k / kStrips across, a strip's pixels filter over those.
                    const int k = x * S / w;
                    inStrip(k, y);
                    if (k > 0 && x < StripStart(k, w) + 2) inStrip(k - 1, y);
                    if (k + 1 < S && x >= StripStart(k + 1, w) - 2) inStrip(k + 1, y);
                }
            }
        }
        stack.clear();
        for (int x = 0; x <= w; ++x) {  // up[w] stays 0: it closes every step left
            int from = x;
            while (!stack.empty() && stack.back().height >= up[x]) {
                const Step s = stack.back();
                stack.pop_back();
                const long area = static_cast<long>(s.height) * (x - s.x);
                if (area > best) {
                    best = area;
                    bx0 = s.x;
                    bx1 = x;
                    by0 = y + 1 - s.height;
                    by1 = y + 1;
                }
                from = s.x;
            }
            stack.push_back({from, up[x]});
        }
    }
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (ix1 < 0) {
        c.ink = {0, 0, 0, 0};  // clear all over
    } else {
        ix0 = std::max(0, ix0 - 1);
        iy0 = std::max(0, iy0 - 1);
        ix1 = std::min(w, ix1 + 2);
        iy1 = std::min(h, iy1 + 2);
        c.ink = {ix0 / fw, iy0 / fh, (ix1 - ix0) / fw, (iy1 - iy0) / fh};
    }
    for (int k = 0; c.stripped && k < S; ++k) {
        if (last[k] < 0) continue;  // clear: top and bottom stay equal
        c.top[k] = std::max(0, first[k] - 1) / fh;
        c.bottom[k] = std::min(h, last[k] + 2) / fh;
    }
    if (bx0 > 0) ++bx0;
    if (by0 > 0) ++by0;
    if (bx1 < w) --bx1;
    if (by1 < h) --by1;
    if (best > 0 && bx1 > bx0 && by1 > by0)
        c.opaque = {bx0 / fw, by0 / fh, (bx1 - bx0) / fw, (by1 - by0) / fh};
    return c;
}

namespace {
constexpr int kBorder = 1;  // pixels copied from a picture's edge on each side of it
constexpr int kWhite = 4;   // side of a page's white corner, border included

bool Inside(const SDL_Rect& a, const SDL_Rect& b) {  // a lies within b
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

bool Meet(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Free rectangles that lie within another say nothing more.
void Prune(std::vector<SDL_Rect>& free) {
    for (size_t i = 0; i < free.size(); ++i)
        for (size_t j = 0; j < free.size(); ++j)
            if (i != j && Inside(free[i], free[j])) {
                free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
                --i;
                break;
            }
}
}  // namespace

Atlas::Atlas(SDL_Renderer* renderer, int pageW, int pageH, int maxH)
    : renderer_(renderer), pageW_(pageW), pageH_(pageH), maxH_(maxH), maxTexH_(4096) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) pageW_ = std::min(pageW_, info.max_texture_width);
        if (info.max_texture_height > 0) maxTexH_ = info.max_texture_height;
    }
    pageH_ = std::min(pageH_, maxTexH_);
    maxH_ = std::min(maxH_, maxTexH_ - 2 * kBorder - kWhite);
}

size_t Atlas::Footprint(int w, int h) {
    return static_cast<size_t>(w + 2 * kBorder) * static_cast<size_t>(h + 2 * kBorder);
}

Atlas::~Atlas() {
    Clear();
}

bool Atlas::Takes(int w, int h) const {
    // A tall picture would leave little room for the rest: it keeps a texture of its own.
    return w > 0 && h > 0 && w + 2 * kBorder <= pageW_ && h <= maxH_;
}

Atlas::Page* Atlas::NewPage(int& index, int w, int h) {
    h = std::min(maxTexH_, h);
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto page = std::make_unique<Page>();
    page->texture = tex;
    page->w = w;
    page->h = h;
    page->free.push_back({0, 0, w, h});
    // The white corner: the top left, for as long as the page lives.
    int x = 0, y = 0;
    Reserve(*page, kWhite, kWhite, x, y);
    const std::vector<uint32_t> white(kWhite * kWhite, 0xFFFFFFFFu);
    const SDL_Rect corner{x, y, kWhite, kWhite};
    SDL_UpdateTexture(tex, &corner, white.data(), kWhite * 4);
    auto free = std::find(pages_.begin(), pages_.end(), nullptr);
    if (free == pages_.end()) free = pages_.insert(pages_.end(), nullptr);
    index = static_cast<int>(free - pages_.begin());
    *free = std::move(page);
    return free->get();
}

bool Atlas::Reserve(Page& page, int w, int h, int& x, int& y) {
    // Best short side fit: the free rectangle that leaves the least over along its shorter side.
    const SDL_Rect* best = nullptr;
    int bestShort = 0, bestLong = 0;
    for (const SDL_Rect& f : page.free) {
        if (f.w < w || f.h < h) continue;
        const int dw = f.w - w, dh = f.h - h;
        const int shorter = std::min(dw, dh), longer = std::max(dw, dh);
        if (!best || shorter < bestShort || (shorter == bestShort && longer < bestLong)) {
            best = &f;
            bestShort = shorter;
            bestLong = longer;
        }
    }
    if (!best) return false;
    const SDL_Rect slot{best->x, best->y, w, h};
    x = slot.x;
    y = slot.y;
    // Every free rectangle the slot meets is cut into what is left of it on each side.
    std::vector<SDL_Rect> next;
    next.reserve(page.free.size() + 4);
    for (const SDL_Rect& f : page.free) {
        if (!Meet(f, slot)) {
            next.push_back(f);
            continue;
        }
        if (slot.x > f.x) next.push_back({f.x, f.y, slot.x - f.x, f.h});
        if (slot.x + slot.w < f.x + f.w)
            next.push_back({slot.x + slot.w, f.y, f.x + f.w - slot.x - slot.w, f.h});
        if (slot.y > f.y) next.push_back({f.x, f.y, f.w, slot.y - f.y});
        if (slot.y + slot.h < f.y + f.h)
            next.push_back({f.x, slot.y + slot.h, f.w, f.y + f.h - slot.y - slot.h});
    }
    Prune(next);
    page.free = std::move(next);
    return true;
}

void Atlas::Release(Page& page, const SDL_Rect& slot) {
    // The slot is free room again; free neighbours it lines up with grow over it, so a run of freed
    // slots makes one rectangle that a larger picture fits.
    SDL_Rect grown = slot;
    for (bool merged = true; merged;) {
        merged = false;
        for (const SDL_Rect& f : page.free) {
            const bool sideBySide =
                f.y == grown.y && f.h == grown.h && (f.x + f.w == grown.x || grown.x + grown.w == f.x);
            const bool stacked =
                f.x == grown.x && f.w == grown.w && (f.y + f.h == grown.y || grown.y + grown.h == f.y);
            if (!sideBySide && !stacked) continue;
            const SDL_Rect u{std::min(f.x, grown.x), std::min(f.y, grown.y), 0, 0};
            grown = {u.x, u.y, std::max(f.x + f.w, grown.x + grown.w) - u.x,
                     std::max(f.y + f.h, grown.y + grown.h) - u.y};
            merged = true;
            break;
        }
    }
    page.free.push_back(slot);
    if (grown.w != slot.w || grown.h != slot.h) page.free.push_back(grown);
    Prune(page.free);
}

void Atlas::Upload(Page& page, const void* pixels, int pitch, int w, int h, int x, int y) {
    // The picture straight from its pixels, then its edge copied once around it: the rows above and
    // below (corners included) and the columns left and right. No copy of the whole picture is made.
    const auto row = [&](int r) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                 static_cast<ptrdiff_t>(r) * pitch);
    };
    const SDL_Rect inner{x + kBorder, y + kBorder, w, h};
    SDL_UpdateTexture(page.texture, &inner, pixels, pitch);
    const int bw = w + 2 * kBorder;
    edge_.resize(static_cast<size_t>(std::max(bw, h)));
    for (const int r : {0, h - 1}) {
        const uint32_t* src = row(r);
        std::fill(edge_.begin(), edge_.begin() + kBorder, src[0]);
        std::memcpy(edge_.data() + kBorder, src, static_cast<size_t>(w) * 4);
        std::fill(edge_.begin() + kBorder + w, edge_.begin() + bw, src[w - 1]);
        for (int b = 0; b < kBorder; ++b) {
            const SDL_Rect line{x, r == 0 ? y + b : y + kBorder + h + b, bw, 1};
            SDL_UpdateTexture(page.texture, &line, edge_.data(), bw * 4);
        }
    }
    for (const int c : {0, w - 1}) {
        for (int r = 0; r < h; ++r) edge_[static_cast<size_t>(r)] = row(r)[c];
        for (int b = 0; b < kBorder; ++b) {
            const SDL_Rect column{c == 0 ? x + b : x + kBorder + w + b, y + kBorder, 1, h};
            SDL_UpdateTexture(page.texture, &column, edge_.data(), 4);
        }
    }
}

bool Atlas::Take(int w, int h, AtlasSlot& slot) {
    const int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
    int index = -1, x = 0, y = 0;
    Page* page = nullptr;
    for (size_t i = 0; i < pages_.size() && !page; ++i)
        if (pages_[i] && Reserve(*pages_[i], bw, bh, x, y)) {
            page = pages_[i].get();
            index = static_cast<int>(i);
        }
    if (!page) {
        page = NewPage(index, pageW_, std::max(pageH_, bh + kWhite));
        if (!page || !Reserve(*page, bw, bh, x, y)) return false;
    }
    ++page->live;
    page->used += Footprint(w, h);
    slot = {index, x, y, bw, bh, generation_};
    return true;
}

bool Atlas::Valid(const AtlasSlot& slot) const {
    return slot && slot.generation == generation_ && slot.page < static_cast<int>(pages_.size()) &&
           pages_[slot.page];
}

void Atlas::Plan(std::vector<PlannedPicture> pictures) {
    std::erase_if(pictures, [&](const PlannedPicture& p) { return !Takes(p.w, p.h); });
    // The largest first (by their sides), so the small ones fill what the large leave.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const PlannedPicture& a, const PlannedPicture& b) { return a.w + a.h > b.w + b.h; });
    std::vector<PlannedPicture> rest;
    for (const PlannedPicture& p : pictures) {
        const int bw = p.w + 2 * kBorder, bh = p.h + 2 * kBorder;
        int x = 0, y = 0;
        bool placed = false;
        for (size_t i = 0; i < pages_.size() && !placed && p.slot; ++i)
            if (pages_[i] && Reserve(*pages_[i], bw, bh, x, y)) {
                ++pages_[i]->live;
                pages_[i]->used += Footprint(p.w, p.h);
                *p.slot = {static_cast<int>(i), x, y, bw, bh, generation_};
                placed = true;
            }
        if (!placed) rest.push_back(p);
    }
    if (std::none_of(rest.begin(), rest.end(), [](const PlannedPicture& p) { return p.slot != nullptr; }))
        return;
    // The rest, packed in a page as high as the renderer allows, in the order of sizes and of the page
    // widths that takes least room; the page is then made as high as they reach, its free room what the
    // packing left, cut there.
    struct Spot {
        AtlasSlot* slot;
        int x, y, w, h;
    };
    struct Packing {
        Page page;
        std::vector<Spot> spots;
        size_t room = 0;  // pixels of the page it needs
    };
    const auto pack = [&](int width) {
        Packing k;
        k.page.w = width;
        k.page.h = maxTexH_;
        k.page.free.assign(1, {0, 0, width, k.page.h});
        int x = 0, y = 0;
        Reserve(k.page, kWhite, kWhite, x, y);  // where a new page has its white corner
        int bottom = kWhite;
        for (const PlannedPicture& p : rest) {
            const int bw = p.w + 2 * kBorder, bh = p.h + 2 * kBorder;
            if (!Reserve(k.page, bw, bh, x, y)) continue;  // left to find room when it comes
            k.spots.push_back({p.slot, x, y, bw, bh});
            bottom = std::max(bottom, y + bh);
        }
        k.page.h = std::min((bottom + 15) / 16 * 16, maxTexH_);
        k.room = static_cast<size_t>(width) * static_cast<size_t>(k.page.h);
        return k;
    };
    int widest = 0;
    for (const PlannedPicture& p : rest) widest = std::max(widest, p.w + 2 * kBorder);
    using Order = bool (*)(const PlannedPicture&, const PlannedPicture&);
    const Order orders[] = {
        [](const PlannedPicture& a, const PlannedPicture& b) { return a.w + a.h > b.w + b.h; },
        [](const PlannedPicture& a, const PlannedPicture& b) { return a.h > b.h; },
        [](const PlannedPicture& a, const PlannedPicture& b) { return a.w * a.h > b.w * b.h; },
        [](const PlannedPicture& a, const PlannedPicture& b) { return a.w > b.w; },
    };
    Packing best;
    for (Order order : orders) {
        std::stable_sort(rest.begin(), rest.end(), order);
        for (int width = pageW_; width >= std::max(widest, kWhite) && width >= 256; width /= 2) {
            Packing k = pack(width);
            if (best.spots.empty() || k.spots.size() > best.spots.size() ||
                (k.spots.size() == best.spots.size() && k.room < best.room))
                best = std::move(k);
        }
    }
    if (best.spots.empty()) return;
    int index = -1;
    Page* page = NewPage(index, best.page.w, best.page.h);
    if (!page) return;
    page->free.clear();
    for (SDL_Rect f : best.page.free) {
        if (f.y >= page->h) continue;
        f.h = std::min(f.y + f.h, page->h) - f.y;
        page->free.push_back(f);
    }
    Prune(page->free);
    for (const Spot& spot : best.spots) {
        if (!spot.slot) {
            Release(*page, {spot.x, spot.y, spot.w, spot.h});  // kept free for what comes
            continue;
        }
        ++page->live;
        page->used += static_cast<size_t>(spot.w) * static_cast<size_t>(spot.h);
        *spot.slot = {index, spot.x, spot.y, spot.w, spot.h, generation_};
    }
}

bool Atlas::Place(const void* pixels, int pitch, int w, int h, AtlasSlot& slot, TexRegion& region) {
    if (!Takes(w, h)) return false;
    const bool planned = Valid(slot) && slot.w == w + 2 * kBorder && slot.h == h + 2 * kBorder;
    if (!planned) {
        if (slot) Free(slot);
        if (!Take(w, h, slot)) return false;
    }
    Page& page = *pages_[slot.page];
    Upload(page, pixels, pitch, w, h, slot.x, slot.y);
    // A thousandth of a pixel in: a renderer that cuts texture coordinates down to whole pixels (the
    // software one) then lands on the picture's own first pixel, not on the one before it.
    constexpr float kIn = 1e-3f;
    const float pw = static_cast<float>(page.w), ph = static_cast<float>(page.h);
    region.texture = page.texture;
    region.u0 = (static_cast<float>(slot.x + kBorder) + kIn) / pw;
    region.v0 = (static_cast<float>(slot.y + kBorder) + kIn) / ph;
    region.u1 = (static_cast<float>(slot.x + kBorder + w) + kIn) / pw;
    region.v1 = (static_cast<float>(slot.y + kBorder + h) + kIn) / ph;
    return true;
}

void Atlas::Free(AtlasSlot& slot) {
    if (!Valid(slot)) {
        slot = {};
        return;
    }
    Page& page = *pages_[slot.page];
    Release(page, {slot.x, slot.y, slot.w, slot.h});
    page.used -= static_cast<size_t>(slot.w) * static_cast<size_t>(slot.h);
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
            const float pw = static_cast<float>(p->w), ph = static_cast<float>(p->h);
            white = {texture, 1 / pw, 1 / ph, (kWhite - 1) / pw, (kWhite - 1) / ph};
            return true;
        }
    return false;
}

SDL_Texture* Atlas::AnyPage() const {
    for (const auto& p : pages_)
        if (p) return p->texture;
    return nullptr;
}

void Atlas::Clear() {
    [[maybe_unused]] bool freed = false;
    for (auto& p : pages_)
        if (p) {
            SDL_DestroyTexture(p->texture);
            freed = true;
        }
    pages_.clear();
    edge_ = {};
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

size_t Atlas::usedBytes() const {
    size_t n = 0;
    for (const auto& p : pages_)
        if (p) n += p->used * 4;
    return n;
}

size_t Atlas::bytes() const {
    size_t n = 0;
    for (const auto& p : pages_)
        if (p) n += static_cast<size_t>(p->w) * static_cast<size_t>(p->h) * 4;
    return n;
}

}  // namespace fm::sdl
