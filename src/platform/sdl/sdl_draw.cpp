#include "platform/sdl/sdl_draw.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/internal/engine_parts.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace fm::sdl {

namespace {

constexpr size_t kLookBack = 12;     // batches a piece may reach back past when it overlaps none of them
constexpr size_t kMaxChecked = 512;  // pieces compared on the way, at most
constexpr int kMaxRepeats = 64;      // tiles along one side of a repeating picture
// Multiplies the red, green and blue of a held button and of everything below it: a channel of 255
// becomes 199.
constexpr float kPressedShade = 0.78f;
constexpr double kWarmSeconds = 0.006;  // of text making a frame, below a cover

// A steady clock, so a change of the system time cannot stretch or cut short the warming budget.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Pixels across and up of a world picture of `size` (world units) on object `o`, at `ppu` pixels a unit.
void WorldEdges(const SceneObject& o, Vec2 size, float ppu, float& exx, float& exy, float& eyx, float& eyy) {
    const Mat3 m = o.WorldLinear();
    // These are the picture's two edges, not corners, so they carry rotation and scale but no
    // position. Unrotated, 2 units wide at 50 pixels a unit gives exx = 100 and exy = 0.
    const Vec3 ex = m * Vec3{size.x, 0, 0}, ey = m * Vec3{0, size.y, 0};
    exx = ex.x * ppu;
    exy = -ex.y * ppu;  // screen y runs down
    eyx = ey.x * ppu;
    eyy = -ey.y * ppu;
}

// A scale near zero counts as one repeat, because PictureSize and RepeatCuts divide by it. The
// sign is kept, so a negative scale runs the picture backwards, and the clamp bounds the number of
// quads one sprite can cost.
Vec2 Repeats(const Material& m) {
    Vec2 ts = m.textureScale;
    if (std::fabs(ts.x) < 1e-4f) ts.x = 1;
    if (std::fabs(ts.y) < 1e-4f) ts.y = 1;
    ts.x = std::clamp(ts.x, -float(kMaxRepeats), float(kMaxRepeats));
    ts.y = std::clamp(ts.y, -float(kMaxRepeats), float(kMaxRepeats));
    return ts;
}

// The pixel size one repeat of `sprite` is drawn at by renderer `r` (its own picture, or a frame of its
// animation); false when it is drawn at no size.
bool PictureSize(const SpriteRenderer& r, const Sprite& sprite, float ppu, float& w, float& h) {
    // The renderer's own size wins only when both sides are positive. Otherwise the sprite passed
    // in decides, which may be an animation frame and not the renderer's current picture.
    const Vec2 size = r.size.x > 0 && r.size.y > 0 ? r.size : Vec2{sprite.WorldWidth(), sprite.WorldHeight()};
    if (size.x <= 0 || size.y <= 0) return false;
    float exx, exy, eyx, eyy;
    WorldEdges(r.object(), size, ppu, exx, exy, eyx, eyy);
    const float lx = std::hypot(exx, exy), ly = std::hypot(eyx, eyy);
    if (lx < 0.01f || ly < 0.01f) return false;
    const Vec2 ts = Repeats(r.material);
    // An edge of 300 pixels with a texture scale of 3 needs a picture only 100 pixels wide, since
    // each repeat shows the whole picture.
    w = lx / std::fabs(ts.x);
    h = ly / std::fabs(ts.y);
    return true;
}

// The part of `x0..x1, y0..y1` a picture keeping its aspect fills, centred.
void KeepAspect(const Sprite& sprite, float& x0, float& y0, float& x1, float& y1) {
    if (sprite.height <= 0) return;
    const float aspect = sprite.width / sprite.height;
    const float w = x1 - x0, h = y1 - y0;
    // The side with room to spare is cut and the rest centred: a square sprite in a 200 by 100
    // rect moves x0 by 50 and stays 100 wide.
    if (w > h * aspect) {
        x0 += (w - h * aspect) * 0.5f;
        x1 = x0 + h * aspect;
    } else {
        y0 += (h - w / aspect) * 0.5f;
        y1 = y0 + w / aspect;
    }
}

// Clamping comes before the cast, since a value above 1 would otherwise wrap round in eight bits.
// 0.5 becomes 128.
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Splits 0..1 where a*scale + offset crosses a whole number: the pieces of one repeat each.
void RepeatCuts(float scale, float offset, std::vector<float>& cuts) {
    cuts.clear();
    cuts.push_back(0.0f);
    const float a = offset, b = scale + offset;
    const float lo = std::min(a, b), hi = std::max(a, b);
    // Both ends are exclusive, so a range ending on a whole number adds no empty piece. Scale 2
    // with offset 0.5 covers 0.5 to 2.5 and is cut at 0.25 and 0.75: half a repeat, a whole one
    // and another half.
    for (float k = std::floor(lo) + 1; k < hi && cuts.size() <= kMaxRepeats + 1; k += 1.0f) {
        const float t = (k - offset) / scale;
        if (t > 1e-5f && t < 1 - 1e-5f) cuts.push_back(t);
    }
    cuts.push_back(1.0f);
    // With a negative scale the cuts are found from right to left, and DrawSprite needs them
    // rising.
    std::sort(cuts.begin(), cuts.end());
}

}  // namespace

float ClippedArea(const SDL_FPoint* points, int n, float w, float h) {
    // The polygon cut by each edge of the screen in turn, then its area.
    SDL_FPoint a[12], b[12];
    int m = std::min(n, 4);
    std::copy(points, points + m, a);
    auto cut = [&](auto inside, auto cross) {
        int k = 0;
        for (int i = 0; i < m; ++i) {
            const SDL_FPoint p = a[i], q = a[(i + 1) % m];
            const bool pin = inside(p), qin = inside(q);
            if (pin) b[k++] = p;
            if (pin != qin) b[k++] = cross(p, q);
        }
        m = k;
        std::copy(b, b + k, a);
    };
    auto atX = [](SDL_FPoint p, SDL_FPoint q, float x) {
        return SDL_FPoint{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
    };
    auto atY = [](SDL_FPoint p, SDL_FPoint q, float y) {
        return SDL_FPoint{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y};
    };
    cut([](SDL_FPoint p) { return p.x >= 0; }, [&](SDL_FPoint p, SDL_FPoint q) { return atX(p, q, 0); });
    cut([&](SDL_FPoint p) { return p.x <= w; }, [&](SDL_FPoint p, SDL_FPoint q) { return atX(p, q, w); });
    cut([](SDL_FPoint p) { return p.y >= 0; }, [&](SDL_FPoint p, SDL_FPoint q) { return atY(p, q, 0); });
    cut([&](SDL_FPoint p) { return p.y <= h; }, [&](SDL_FPoint p, SDL_FPoint q) { return atY(p, q, h); });
    float twice = 0;
    for (int i = 0; i < m; ++i) {
        const SDL_FPoint p = a[i], q = a[(i + 1) % m];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::fabs(twice) * 0.5f;
}

// Shade leaves alpha alone, so a pressed button darkens without turning transparent.
SDL_Color ToSdl(const Color& c, float shade) {
    return {Channel(c.r * shade), Channel(c.g * shade), Channel(c.b * shade), Channel(c.a)};
}

Painter::Painter(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, Atlas* atlas)
    : renderer_(renderer), sprites_(sprites), texts_(texts), atlas_(atlas) {
    SDL_RendererInfo info;
    exact_ = SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    cut_ = exact_;
}

void Painter::Draw(Engine& engine, Vec2 screen, const std::string& corner) {
    screenW_ = screen.x;
    screenH_ = screen.y;
    stats_ = {};
    filled_ = 0;
    pieces_.clear();
    vertices_.clear();
    indices_.clear();
    cover_ = FindCover(engine, CanvasScreen(screen));
    // Under a cover only the cover and what is over it are drawn; the rest gets its pictures ready.
    warming_ = cover_ != nullptr;
    warmUntil_ = Seconds() + kWarmSeconds;
    stats_.covered = warming_;
    Camera* cam = Camera::main();
    const SDL_Color bg = ToSdl(cam ? cam->background : Color::Black());
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    // Plain colours blend as pictures do (the renderer's own setting is for untextured drawing).
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (cam && cam->orthographicSize > 0) DrawWorld(engine, *cam);
    DrawCanvases(engine);
    warming_ = false;
    if (!corner.empty()) DrawCorner(corner);
    Finish();
    Flush();
    if (screenW_ > 0 && screenH_ > 0) stats_.overdraw = filled_ / (double(screenW_) * screenH_);
}

// Null tells the caller to draw nothing this time. While warming, the picture is only requested,
// at the size it will be needed once the cover is gone.
const TexRegion* Painter::Picture(const Sprite& sprite, float w, float h) {
    if (!warming_) return sprites_.Get(sprite, w, h);
    sprites_.Want(sprite, w, h);
    return nullptr;
}

const TextImage* Painter::Text(const std::string& text, const TextStyle& style) {
    // The time is checked before a text is made, not during it, so one slow text can overrun the
    // budget; those after it wait for a later frame.
    if (warming_ && Seconds() > warmUntil_) return nullptr;
    return texts_.Get(text, style);
}

// Finds the last object in drawing order that hides the whole screen, or null. It has to visit
// objects in the order DrawUI does, because DrawUI starts real drawing when it meets this one.
SceneObject* Painter::FindCover(Engine& engine, const CanvasScreen& cs) {
    SceneObject* cover = nullptr;
    std::vector<SceneObject*>& stack = walk_;
    for (Canvas* canvas : engine.parts().CanvasesInOrder()) {
        if (!canvas->IsActive()) continue;
        stack.assign(1, &canvas->object());
        // Depth first in drawing order: the last one found is drawn last.
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf()) continue;
            const auto& children = o->children();
            // Pushed in reverse so that the first child is popped first, as DrawUI's recursion
            // visits them.
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
            auto* img = o->GetComponent<Image>();
            // A cover must be certain to hide what is below. An image with a sprite is refused, as
            // its picture may have see-through parts, and so are a translucent colour and a
            // partial fill.
            if (!img || !img->enabled || img->sprite || img->color.a < 1.0f || img->fillAmount < 1.0f)
                continue;
            fm::Rect r;
            if (!CanvasRectOf(*o, r, nullptr, nullptr)) continue;
            // Canvas y runs up, so the top left corner is at r.y + r.h. The min and max that
            // follow allow for rects of negative width or height.
            const Vec2 a = cs.ToScreen({r.x, r.y + r.h}), b = cs.ToScreen({r.x + r.w, r.y});
            if (std::min(a.x, b.x) <= 0 && std::min(a.y, b.y) <= 0 && std::max(a.x, b.x) >= screenW_ &&
                std::max(a.y, b.y) >= screenH_)
                cover = o;
        }
    }
    return cover;
}

void Painter::DrawCorner(const std::string& text) {
    TextStyle style;
    // A fiftieth of the screen height but at least 12: a height of 720 gives 14, and 1080 gives
    // 21.
    style.pixelSize = std::max(12, static_cast<int>(screenH_ / 50));
    style.bold = true;
    const TextImage* img = texts_.Get(text, style);
    if (!img) return;
    const float pad = style.pixelSize * 0.3f;
    // The dark box is added first so that the letters land on top of it.
    AddRect(nullptr, 0, 0, img->w + 2 * pad, img->h + pad, 0, 0, 1, 1, {0, 0, 0, 160});
    AddRect(&img->region, pad, pad * 0.5f, pad + img->w, pad * 0.5f + img->h, 0, 0, 1, 1,
            {255, 255, 255, 255});
}

// ---- pictures asked for ahead

void Painter::LookAt(const Camera& camera) {
    const Vec3 cp = camera.object().position();
    camX_ = cp.x;
    camY_ = cp.y;
    // The orthographic size is half the visible height in world units: 720 pixels with a size of 5
    // make 72 pixels a unit. Callers check that it is above zero.
    ppu_ = screenH_ / (2.0f * camera.orthographicSize);
}

// Neither enabled nor activeSelf is tested here, so something switched on later may already have
// its pictures. The result holds estimated pixel sizes of the UI texts.
std::vector<SDL_Point> Painter::Prepare(Engine& engine, Vec2 screen) {
    std::vector<SDL_Point> texts;
    screenW_ = screen.x;
    screenH_ = screen.y;
    const CanvasScreen cs(screen);
    Camera* cam = Camera::main();
    const bool world = cam && cam->orthographicSize > 0;
    if (world) LookAt(*cam);
    for (SceneObject* o : engine.AllObjects()) {
        float w = 0, h = 0;
        if (auto* r = o->GetComponent<SpriteRenderer>(); r && world) {
            if (r->sprite && PictureSize(*r, *r->sprite, ppu_, w, h)) sprites_.Want(*r->sprite, w, h);
        }
        if (auto* a = o->GetComponent<Animator>(); a && world) {
            // The frames of every state are requested, not just those of the current one, so a
            // change of state can find its pictures ready. An empty target means the animator's
            // own object.
            for (const auto& [state, clip] : a->states) {
                if (!clip) continue;
                for (const AnimFrames& frames : clip->frames) {
                    SceneObject* target = frames.target.empty() ? o : o->Find(frames.target);
                    auto* r = target ? target->GetComponent<SpriteRenderer>() : nullptr;
                    if (!r) continue;
                    for (const auto& [time, path] : frames.frames)
                        if (SpriteRef s = Resources::LoadSprite(path); s && PictureSize(*r, *s, ppu_, w, h))
                            sprites_.Want(*s, w, h);
                }
            }
        }
        fm::Rect rect;
        float scale = 1;
        if (!CanvasRectOf(*o, rect, nullptr, &scale)) continue;
        const float rw = std::fabs(rect.w) * cs.scale, rh = std::fabs(rect.h) * cs.scale;
        if (auto* tx = o->GetComponent<UIText>(); tx && !tx->text.empty() && rw >= 1) {
            // As wide as its letters (about 0.6 of the size each, a byte a letter) or its rect, in as many
            // lines as that takes.
            const float px = tx->fontSize * scale * cs.scale;
            // For 20 bytes at 30 pixels the line is 360 long; in a rect 100 wide that takes 4
            // lines, giving an estimate of 102 by 146. Letters of several bytes make it too large.
            const float line = px * 0.6f * static_cast<float>(tx->text.size());
            const float lines = std::min(std::ceil(line / rw), 8.0f);
            const int tw = static_cast<int>(std::min(rw, line)) + 2,
                      th = static_cast<int>(lines * px * 1.2f) + 2;
            // Both sides already include 2 spare pixels, so a value of 2 means an empty estimate.
            if (tw > 2 && th > 2 && th <= TextCache::kPagedHeight) texts.push_back({tw, th});
        }
        if (auto* img = o->GetComponent<Image>(); img && img->sprite) {
            float x0 = 0, y0 = 0, x1 = rw, y1 = rh;
            if (img->preserveAspect) KeepAspect(*img->sprite, x0, y0, x1, y1);
            // The size must come out as in DrawUI, or a picture of the wrong size is made ready.
            sprites_.Want(*img->sprite, x1 - x0, y1 - y0);
        }
        if (auto* sl = o->GetComponent<Slider>()) {
            if (sl->back) sprites_.Want(*sl->back, rw, rh);
            if (sl->fill) sprites_.Want(*sl->fill, rw, rh);
            if (sl->handle && sl->handle->height > 0) {
                // The handle keeps its proportion to the track: a 40 high handle on a 20 high
                // back, in a rect 10 high, is drawn 20 high. DrawUI repeats this sum, and the two
                // have to agree.
                const float hh =
                    sl->back && sl->back->height > 0 ? rh * sl->handle->height / sl->back->height : rh * 2;
                sprites_.Want(*sl->handle, hh * sl->handle->width / sl->handle->height, hh);
            }
        }
    }
    return texts;
}

// ---- pieces, cut and batched

namespace {

// Narrows a0..a1, over which u runs linearly from u0 to u1, to where u lies within lo..hi; false when
// nowhere. An end that needs no narrowing is kept exactly, so the repeats of a picture still meet.
bool Narrow(float& a0, float& a1, float& u0, float& u1, float lo, float hi) {
    if (u0 == u1) return u0 >= lo && u0 <= hi;
    const float du = u1 - u0, da = a1 - a0;
    auto at = [&](float u) { return a0 + (u - u0) / du * da; };
    float na0 = a0, na1 = a1, nu0 = u0, nu1 = u1;
    if (du > 0) {
        if (u1 <= lo || u0 >= hi) return false;
        if (u0 < lo) na0 = at(nu0 = lo);
        if (u1 > hi) na1 = at(nu1 = hi);
    } else {
        if (u0 <= lo || u1 >= hi) return false;
        if (u0 > hi) na0 = at(nu0 = hi);
        if (u1 < lo) na1 = at(nu1 = lo);
    }
    a0 = na0;
    a1 = na1;
    u0 = nu0;
    u1 = nu1;
    return true;
}

// Which corner of the rectangle x0..x1, y0..y1 `p` is: 0 top left, 1 top right, 2 bottom right, 3 bottom
// left; -1 none.
int Corner(SDL_FPoint p, float x0, float y0, float x1, float y1) {
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return -1;
    const bool right = p.x == x1;
    return p.y == y1 ? (right ? 2 : 3) : (right ? 1 : 0);
}

// Whether four corners make an upright rectangle, each of its corners once.
bool Upright(const SDL_FPoint p[4], float x0, float y0, float x1, float y1) {
    if (!(x0 < x1 && y0 < y1)) return false;
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
        const int corner = Corner(p[i], x0, y0, x1, y1);
        if (corner < 0) return false;
        seen |= 1 << corner;
    }
    return seen == 15;
}

// A piece cut into at most this many parts is drawn as they stand: each occluder past them would cost
// more pieces than its pixels are worth.
constexpr size_t kMostParts = 16;

}  // namespace

Painter::Piece& Painter::NewPiece(const TexRegion* region, int vertices) {
    Piece& p = pieces_.emplace_back();
    if (region) {
        p.texture = region->texture;
        p.u0 = region->u0;
        p.v0 = region->v0;
        p.u1 = region->u1;
        p.v1 = region->v1;
    }
    p.first = static_cast<int>(vertices_.size());
    p.count = vertices;
    p.firstIndex = static_cast<int>(indices_.size());
    p.world = inWorld_;
    p.depth = depth_;
    return p;
}

bool Painter::Quad(const TexRegion* region, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c,
                   bool opaque) {
    if (warming_) return false;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    if (OffScreen(x0, y0, x1, y1) || c.a == 0) return false;
    Piece& piece = NewPiece(region, 4);
    piece.x0 = x0;
    piece.y0 = y0;
    piece.x1 = x1;
    piece.y1 = y1;
    // A plain colour is drawn from the white corner of a page: opaque when its alpha is whole.
    piece.opaque = cut_ && c.a == 255 && (opaque || !region);
    piece.rect = Upright(p, x0, y0, x1, y1);
    for (int k = 0; k < 4; ++k)
        vertices_.push_back({p[k], c, {std::clamp(uv[k].x, 0.0f, 1.0f), std::clamp(uv[k].y, 0.0f, 1.0f)}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
    piece.indexCount = 6;
    return true;
}

void Painter::AddRect(const TexRegion* region, float x0, float y0, float x1, float y1, float u0, float v0,
                      float u1, float v1, SDL_Color c) {
    const SDL_FPoint p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    if (Quad(region, p, uv, c)) ++stats_.pieces;
}

void Painter::Part(const TexRegion& region, const Frame& f, float a0, float a1, float b0, float b1, float u0,
                   float u1, float v0, float v1, SDL_Color c) {
    bool drawn = false;
    auto quad = [&](float ta0, float ta1, float tb0, float tb1, float tu0, float tu1, float tv0, float tv1,
                    bool opaque) {
        const SDL_FPoint p[4] = {f.At(ta0, tb1), f.At(ta1, tb1), f.At(ta1, tb0), f.At(ta0, tb0)};
        const SDL_FPoint uv[4] = {{tu0, tv1}, {tu1, tv1}, {tu1, tv0}, {tu0, tv0}};
        drawn = Quad(&region, p, uv, c, opaque) || drawn;
    };
    const Coverage& cover = region.cover;
    const float pixels = std::fabs(f.ex.x * f.ey.y - f.ex.y * f.ey.x);  // of the whole frame
    // A blended piece of it: in strips, each as high as its ink, where that saves enough pixels.
    auto blended = [&](float ta0, float ta1, float tb0, float tb1, float tu0, float tu1, float tv0,
                       float tv1) {
        constexpr int S = Coverage::kStrips;
        struct Strip {
            float a0, a1, b0, b1, u0, u1, v0, v1;
        };
        Strip strips[S];
        int n = 0;
        const float whole = pixels * (ta1 - ta0) * (tb1 - tb0);
        const bool tried = cover.stripped && whole >= 2 * kLeastCut;
        float kept = 0;
        for (int k = 0; tried && k < S; ++k) {
            Strip st{ta0, ta1, tb0, tb1, tu0, tu1, tv0, tv1};
            if (cover.top[k] >= cover.bottom[k] ||
                !Narrow(st.a0, st.a1, st.u0, st.u1, float(k) / S, float(k + 1) / S) ||
                !Narrow(st.b0, st.b1, st.v0, st.v1, cover.top[k], cover.bottom[k]))
                continue;
            strips[n++] = st;
            kept += pixels * (st.a1 - st.a0) * (st.b1 - st.b0);
        }
        if (tried && whole - kept >= kLeastCut) {
            for (int i = 0; i < n; ++i) {
                const Strip& st = strips[i];
                quad(st.a0, st.a1, st.b0, st.b1, st.u0, st.u1, st.v0, st.v1, false);
            }
            return;
        }
        quad(ta0, ta1, tb0, tb1, tu0, tu1, tv0, tv1, false);
    };
    float oa0 = a0, oa1 = a1, ob0 = b0, ob1 = b1, ou0 = u0, ou1 = u1, ov0 = v0, ov1 = v1;
    if (!cut_) {
        quad(a0, a1, b0, b1, u0, u1, v0, v1, false);
    } else if (!Narrow(a0, a1, u0, u1, cover.ink.x, cover.ink.x + cover.ink.w) ||
               !Narrow(b0, b1, v0, v1, cover.ink.y, cover.ink.y + cover.ink.h)) {
        // clear all over: nothing to draw
    } else if (c.a < 255 || cover.opaque.w <= 0 ||
               !Narrow(oa0, oa1, ou0, ou1, cover.opaque.x, cover.opaque.x + cover.opaque.w) ||
               !Narrow(ob0, ob1, ov0, ov1, cover.opaque.y, cover.opaque.y + cover.opaque.h) ||
               pixels * (oa1 - oa0) * (ob1 - ob0) < kLeastCut) {
        blended(a0, a1, b0, b1, u0, u1, v0, v1);
    } else {
        // The opaque part, then around it, blended, below and above it the whole way across and beside it:
        // they only meet at their edges, and so the opaque parts of a frame can share a batch.
        quad(oa0, oa1, ob0, ob1, ou0, ou1, ov0, ov1, true);
        if (ob0 > b0) blended(a0, a1, b0, ob0, u0, u1, v0, ov0);
        if (ob1 < b1) blended(a0, a1, ob1, b1, u0, u1, ov1, v1);
        if (oa0 > a0) blended(a0, oa0, ob0, ob1, u0, ou0, ov0, ov1);
        if (oa1 < a1) blended(oa1, a1, ob0, ob1, ou1, u1, ov0, ov1);
    }
    if (drawn) ++stats_.pieces;
}

void Painter::ImageRect(const TexRegion& region, float x0, float y0, float x1, float y1, float u1,
                        SDL_Color c) {
    const Frame f{{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, 0}, {0, y0 - y1}};
    Part(region, f, 0, 1, 0, 1, 0, u1, 1, 0, c);
}

void Painter::Finish() {
    drawn_.clear();
    occluders_.clear();
    if (cut_) {
        for (size_t j = 0; j < pieces_.size(); ++j) {
            const Piece& p = pieces_[j];
            if (p.opaque && p.rect) occluders_.push_back({p.x0, p.y0, p.x1, p.y1, j});
        }
        // Opaque pieces side by side in one row (the repeats of a layer) hide as one whatever is drawn
        // before both: their join falls inside no whole pixel of either.
        std::vector<Occluder>& rows = rows_;
        rows.assign(occluders_.begin(), occluders_.end());
        std::sort(rows.begin(), rows.end(), [](const Occluder& a, const Occluder& b) {
            return a.y0 != b.y0 ? a.y0 < b.y0 : a.y1 != b.y1 ? a.y1 < b.y1 : a.x0 < b.x0;
        });
        for (size_t k = 0; k < rows.size();) {
            Occluder row = rows[k];
            size_t n = k + 1;
            for (; n < rows.size() && rows[n].y0 == row.y0 && rows[n].y1 == row.y1 &&
                   rows[n].x0 <= row.x1 + 0.01f;
                 ++n) {
                row.x1 = std::max(row.x1, rows[n].x1);
                row.index = std::min(row.index, rows[n].index);  // what is drawn before them all
            }
            if (n > k + 1) occluders_.push_back(row);
            k = n;
        }
        // Only the whole pixels inside an occluder are hidden.
        std::erase_if(occluders_, [](Occluder& o) {
            o.x0 = std::ceil(o.x0);
            o.y0 = std::ceil(o.y0);
            o.x1 = std::floor(o.x1);
            o.y1 = std::floor(o.y1);
            return o.x1 <= o.x0 || o.y1 <= o.y0 || (o.x1 - o.x0) * (o.y1 - o.y0) < kLeastCut;
        });
    }
    for (size_t i = 0; i < pieces_.size(); ++i) CutPiece(i);
    for (const Piece& p : drawn_) Emit(p);
}

void Painter::CutPiece(size_t i) {
    const Piece p = pieces_[i];
    parts_.assign(1, {p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0});
    bool cut = false;
    for (const Occluder& o : occluders_) {
        if (o.index <= i || o.x0 >= p.x1 || o.x1 <= p.x0 || o.y0 >= p.y1 || o.y1 <= p.y0) continue;
        if (o.x0 <= p.x0 && o.y0 <= p.y0 && o.x1 >= p.x1 && o.y1 >= p.y1) return;  // hidden whole
        if (!p.rect || parts_.size() > kMostParts) continue;
        split_.clear();
        for (const SDL_FRect& r : parts_) {
            const float rx1 = r.x + r.w, ry1 = r.y + r.h;
            const float ox0 = std::max(o.x0, r.x), oy0 = std::max(o.y0, r.y), ox1 = std::min(o.x1, rx1),
                        oy1 = std::min(o.y1, ry1);
            if (ox0 >= ox1 || oy0 >= oy1) {
                split_.push_back(r);
                continue;
            }
            // The rest of it: the bands above and below the occluder the whole way across, then beside it.
            const size_t before = split_.size();
            if (oy0 > r.y) split_.push_back({r.x, r.y, r.w, oy0 - r.y});
            if (oy1 < ry1) split_.push_back({r.x, oy1, r.w, ry1 - oy1});
            if (ox0 > r.x) split_.push_back({r.x, oy0, ox0 - r.x, oy1 - oy0});
            if (ox1 < rx1) split_.push_back({ox1, oy0, rx1 - ox1, oy1 - oy0});
            // Cut only where it pays: a side trimmed off, or a hole as large as an occluder.
            if (split_.size() - before > 1 && (ox1 - ox0) * (oy1 - oy0) < kLeastCut) {
                split_.resize(before);
                split_.push_back(r);
            } else {
                cut = true;
            }
        }
        parts_.swap(split_);
        if (parts_.empty()) return;
    }
    if (!cut) {
        drawn_.push_back(p);
        return;
    }
    // Each part shows the picture as the whole piece did: its coordinates follow from the corners'.
    SDL_Vertex corners[4];
    for (int k = 0; k < 4; ++k) {
        const SDL_Vertex& v = vertices_[p.first + k];
        corners[Corner(v.position, p.x0, p.y0, p.x1, p.y1)] = v;
    }
    const SDL_Vertex &tl = corners[0], &tr = corners[1], &bl = corners[3];
    const float w = p.x1 - p.x0, h = p.y1 - p.y0;
    auto uv = [&](float x, float y) {
        const float s = (x - p.x0) / w, t = (y - p.y0) / h;
        return SDL_FPoint{
            tl.tex_coord.x + s * (tr.tex_coord.x - tl.tex_coord.x) + t * (bl.tex_coord.x - tl.tex_coord.x),
            tl.tex_coord.y + s * (tr.tex_coord.y - tl.tex_coord.y) + t * (bl.tex_coord.y - tl.tex_coord.y)};
    };
    for (const SDL_FRect& r : parts_) {
        Piece part = p;
        part.first = static_cast<int>(vertices_.size());
        part.x0 = r.x;
        part.y0 = r.y;
        part.x1 = r.x + r.w;
        part.y1 = r.y + r.h;
        for (const SDL_FPoint q : {SDL_FPoint{part.x0, part.y0}, SDL_FPoint{part.x1, part.y0},
                                   SDL_FPoint{part.x1, part.y1}, SDL_FPoint{part.x0, part.y1}})
            vertices_.push_back({q, tl.color, uv(q.x, q.y)});
        drawn_.push_back(part);
    }
}

void Painter::Emit(const Piece& p) {
    Batch& b = BatchFor(p.texture, p.x0, p.y0, p.x1, p.y1, !p.opaque);
    // Picture coordinates into the texture's: the piece's own picture, or the page's white corner.
    const TexRegion own{p.texture, p.u0, p.v0, p.u1, p.v1};
    const TexRegion& from = p.texture ? own : b.white;
    const int base = static_cast<int>(b.vertices.size());
    for (int k = 0; k < p.count; ++k) {
        SDL_Vertex v = vertices_[p.first + k];
        v.tex_coord = {from.U(v.tex_coord.x), from.V(v.tex_coord.y)};
        b.vertices.push_back(v);
    }
    for (int k = 0; k < p.indexCount; ++k) b.indices.push_back(base + indices_[p.firstIndex + k]);
    if (p.rect) {
        const float w = std::min(p.x1, screenW_) - std::max(p.x0, 0.0f),
                    h = std::min(p.y1, screenH_) - std::max(p.y0, 0.0f);
        if (w > 0 && h > 0) filled_ += static_cast<double>(w) * h;
    } else {
        for (int k = 0; k + 2 < p.indexCount; k += 3) {
            const SDL_FPoint t[3] = {vertices_[p.first + indices_[p.firstIndex + k]].position,
                                     vertices_[p.first + indices_[p.firstIndex + k + 1]].position,
                                     vertices_[p.first + indices_[p.firstIndex + k + 2]].position};
            filled_ += ClippedArea(t, 3, screenW_, screenH_);
        }
    }
    if (p.opaque) ++stats_.opaque;
    if (record_) {
        DrawnPiece piece{b.texture, {b.vertices.begin() + base, b.vertices.end()}, {}, p.world, p.depth,
                         p.opaque};
        for (int k = 0; k < p.indexCount; ++k) piece.indices.push_back(indices_[p.firstIndex + k]);
        record_->push_back(std::move(piece));
    }
}

Painter::Batch& Painter::BatchFor(SDL_Texture* tex, float x0, float y0, float x1, float y1, bool blend) {
    auto overlaps = [&](float ax0, float ay0, float ax1, float ay1) {
        // A GPU fills the pixels whose centres lie inside a piece, so pieces that only touch share none;
        // the software renderer cuts rectangles to whole pixels: a pixel of slack there.
        if (!exact_) return x0 <= ax1 + 1 && ax0 - 1 <= x1 && y0 <= ay1 + 1 && ay0 - 1 <= y1;
        return x0 < ax1 && ax0 < x1 && y0 < ay1 && ay0 < y1;
    };
    // Join the latest batch of this texture and blending unless a piece drawn after it lies under this
    // one: drawing it earlier then changes nothing on screen.
    const size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
    size_t checked = 0;
    Batch* target = nullptr;
    for (size_t i = used_; i-- > stop;) {
        Batch& b = batches_[i];
        if (b.blend == blend && (b.texture == tex || (!tex && b.page))) {  // a plain colour joins a page
            target = &b;
            break;
        }
        if (!overlaps(b.x0, b.y0, b.x1, b.y1)) continue;
        bool blocked = false;
        for (const SDL_FRect& p : b.pieces)
            if (overlaps(p.x, p.y, p.x + p.w, p.y + p.h)) {
                blocked = true;
                break;
            }
        checked += b.pieces.size();
        if (blocked || checked > kMaxChecked) break;
    }
    if (!target) {
        if (used_ == batches_.size()) batches_.emplace_back();
        target = &batches_[used_++];
        // A plain colour opens a batch on the latest page, so the pictures that follow can join it; with
        // none drawn yet, on any page: drawing is then always from a texture, which the driver makes one
        // kind of program for (a first untextured drawing late in a frame cost it 40 ms to make another).
        if (!tex && atlas_) {
            for (size_t i = used_ - 1; i-- > 0 && !tex;)
                if (batches_[i].page) tex = batches_[i].texture;
            if (!tex) tex = atlas_->AnyPage();
        }
        target->texture = tex;
        target->blend = blend;
        target->white = {};
        target->page = atlas_ && atlas_->White(tex, target->white);
        target->vertices.clear();
        target->indices.clear();
        target->pieces.clear();
        target->x0 = x0;
        target->y0 = y0;
        target->x1 = x1;
        target->y1 = y1;
    }
    Batch& b = *target;
    b.x0 = std::min(b.x0, x0);
    b.y0 = std::min(b.y0, y0);
    b.x1 = std::max(b.x1, x1);
    b.y1 = std::max(b.y1, y1);
    b.pieces.push_back({x0, y0, x1 - x0, y1 - y0});
    return b;
}

void Painter::Flush() {
    for (size_t i = 0; i < used_; ++i) {
        Batch& b = batches_[i];
        if (b.indices.empty()) continue;
        // Opaque pieces overwrite what lies under them: no blending to pay for.
        if (!b.blend) {
            if (b.texture)
                SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_NONE);
            else
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        }
        SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                           b.indices.data(), static_cast<int>(b.indices.size()));
        if (!b.blend) {
            if (b.texture)
                SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
            else
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        ++stats_.batches;
        stats_.triangles += static_cast<int>(b.indices.size() / 3);
    }
    used_ = 0;
}

// ---- the world

void Painter::NumberWorld(Engine& engine) {
    const EngineParts& parts = engine.parts();
    worldOrder_.assign(parts.slotObjects.size(), kNotInWorld);
    uint32_t next = 0;
    std::vector<SceneObject*>& stack = walk_;
    for (SceneObject* root : engine.AllObjects()) {
        if (root->parent() || root->GetComponent<Canvas>()) continue;
        stack.assign(1, root);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf()) continue;  // nor anything under it
            worldOrder_[o->id().index] = next++;
            const auto& children = o->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        }
    }
}

void Painter::DrawWorld(Engine& engine, const Camera& camera) {
    LookAt(camera);
    NumberWorld(engine);
    items_.clear();
    const std::vector<Renderer*>& renderers = engine.parts().renderers;
    const SceneObject* last = nullptr;
    float z = 0;
    for (uint32_t i = 0; i < renderers.size(); ++i) {
        Renderer* r = renderers[i];
        if (!r->enabled) continue;
        const SceneObject& o = r->object();
        const uint32_t order = worldOrder_[o.id().index];
        if (order == kNotInWorld) continue;
        if (&o != last) {  // an object's renderers share its depth
            z = o.position().z;
            last = &o;
        }
        items_.push_back({z, order, i, r});
    }
    // Further back first; equal depths in the order of the hierarchy, then of the object's components.
    std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    inWorld_ = true;
    for (const auto& it : items_) {
        depth_ = it.z;
        switch (it.renderer->kind()) {
            case RenderKind::Sprite:
                DrawSprite(*static_cast<SpriteRenderer*>(it.renderer));
                break;
            case RenderKind::Line:
                DrawLine(*static_cast<LineRenderer*>(it.renderer));
                break;
            case RenderKind::Text:
                DrawText(*static_cast<WorldText*>(it.renderer));
                break;
        }
    }
    inWorld_ = false;
}

void Painter::DrawSprite(const SpriteRenderer& r) {
    if (!r.sprite) return;
    const Vec2 size = r.DrawSize();
    if (size.x <= 0 || size.y <= 0) return;
    const SDL_Color col = ToSdl(r.color);
    if (col.a == 0) return;
    const SceneObject& o = r.object();
    float exx, exy, eyx, eyy;
    WorldEdges(o, size, ppu_, exx, exy, eyx, eyy);
    const SDL_FPoint c = ToPixel(o.position());
    const float hx = (std::fabs(exx) + std::fabs(eyx)) * 0.5f, hy = (std::fabs(exy) + std::fabs(eyy)) * 0.5f;
    if (OffScreen(c.x - hx, c.y - hy, c.x + hx, c.y + hy)) return;
    float pw = 0, ph = 0;
    if (!PictureSize(r, *r.sprite, ppu_, pw, ph)) return;
    const Vec2 ts = Repeats(r.material);
    const Vec2 off = r.material.textureOffset;
    const TexRegion* tex = Picture(*r.sprite, pw, ph);
    if (!tex) return;
    auto fu = [&](float u) { return r.flipX ? 1 - u : u; };
    auto fv = [&](float v) { return r.flipY ? 1 - v : v; };
    const Frame f{c, {exx, exy}, {eyx, eyy}};
    if (ts.x == 1 && ts.y == 1 && off.x == 0 && off.y == 0) {
        Part(*tex, f, 0, 1, 0, 1, fu(0), fu(1), fv(1), fv(0), col);
        return;
    }
    // Repeats: one quad per whole or partial repeat, so texture coordinates stay within the picture.
    static thread_local std::vector<float> ca, cb;
    RepeatCuts(ts.x, off.x, ca);
    RepeatCuts(ts.y, off.y, cb);
    for (size_t j = 0; j + 1 < cb.size(); ++j) {
        const float b0 = cb[j], b1 = cb[j + 1];
        const float kb = std::floor((b0 + b1) * 0.5f * ts.y + off.y);
        const float vb0 = fv(1 - (b0 * ts.y + off.y - kb)), vb1 = fv(1 - (b1 * ts.y + off.y - kb));
        for (size_t i = 0; i + 1 < ca.size(); ++i) {
            const float a0 = ca[i], a1 = ca[i + 1];
            const float ka = std::floor((a0 + a1) * 0.5f * ts.x + off.x);
            const float ua0 = fu(a0 * ts.x + off.x - ka), ua1 = fu(a1 * ts.x + off.x - ka);
            Part(*tex, f, a0, a1, b0, b1, ua0, ua1, vb0, vb1, col);
        }
    }
}

void Painter::DrawLine(const LineRenderer& r) {
    const auto& pos = r.positions();
    if (pos.size() < 2) return;
    static thread_local std::vector<SDL_FPoint> pts;
    static thread_local std::vector<float> along;
    pts.clear();
    along.clear();
    float total = 0;
    for (const Vec3& p : pos) {
        const SDL_FPoint q = ToPixel(r.useWorldSpace ? p : r.object().TransformPoint(p));
        if (!pts.empty()) {
            const float d = std::hypot(q.x - pts.back().x, q.y - pts.back().y);
            if (d < 1e-3f) continue;  // a repeated point has no direction
            total += d;
        }
        pts.push_back(q);
        along.push_back(total);
    }
    const size_t n = pts.size();
    if (n < 2 || total <= 0 || warming_) return;
    auto dir = [&](size_t i) {  // unit direction of segment i -> i+1
        const float dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y, l = std::hypot(dx, dy);
        return SDL_FPoint{dx / l, dy / l};
    };
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    const float maxW = std::max(r.startWidth, r.endWidth) * ppu_;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    x0 -= maxW;
    y0 -= maxW;
    x1 += maxW;
    y1 += maxW;
    if (OffScreen(x0, y0, x1, y1)) return;
    Piece& piece = NewPiece(nullptr, static_cast<int>(2 * n));
    piece.x0 = x0;
    piece.y0 = y0;
    piece.x1 = x1;
    piece.y1 = y1;
    for (size_t i = 0; i < n; ++i) {
        const float t = along[i] / total;
        SDL_FPoint d;
        float miter = 1;
        if (i == 0) {
            d = dir(0);
        } else if (i == n - 1) {
            d = dir(n - 2);
        } else {
            const SDL_FPoint a = dir(i - 1), c = dir(i);
            d = {a.x + c.x, a.y + c.y};
            const float l = std::hypot(d.x, d.y);
            if (l < 1e-4f) {
                d = c;
            } else {
                d = {d.x / l, d.y / l};
                miter = 1.0f / std::max(0.5f, d.x * c.x + d.y * c.y);  // corners keep the strip's width
            }
        }
        const float half = Lerp(r.startWidth, r.endWidth, t) * ppu_ * 0.5f * miter;
        const SDL_FPoint nrm{-d.y * half, d.x * half};
        const SDL_Color col = ToSdl(Lerp(r.startColor, r.endColor, t));
        // Across the white corner of the page the strip is drawn from.
        const float across = static_cast<float>(i % 2);
        vertices_.push_back({{pts[i].x + nrm.x, pts[i].y + nrm.y}, col, {across, 0}});
        vertices_.push_back({{pts[i].x - nrm.x, pts[i].y - nrm.y}, col, {across, 1}});
    }
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        const int k = 2 * i;
        for (int v : {k, k + 1, k + 2, k + 1, k + 3, k + 2}) indices_.push_back(v);
    }
    piece.indexCount = static_cast<int>(6 * (n - 1));
    ++stats_.pieces;
}

void Painter::DrawText(const WorldText& t) {
    if (t.text.empty()) return;
    const SceneObject& o = t.object();
    const float lineH = t.fontSize * ppu_ * std::fabs(o.lossyScale().y);
    TextStyle style;
    style.pixelSize = texts_.SizeForLineHeight(lineH);
    if (style.pixelSize < 3) return;
    style.bold = t.bold;
    const SDL_Color col = ToSdl(t.color);
    if (col.a == 0) return;
    // Alpha is kept out of the style and applied when drawing, so a text that fades keeps the same
    // style throughout.
    style.color = {col.r, col.g, col.b, 255};
    const SDL_FPoint c = ToPixel(o.position());
    // The width is not known before the image is made, so this test is generous sideways; Quad
    // makes the exact one.
    if (c.x < -screenW_ || c.x > 2 * screenW_ || c.y < -lineH || c.y > screenH_ + lineH) return;
    const TextImage* img = Text(t.text, style);
    if (!img) return;
    float x = c.x - img->w * 0.5f;
    if (t.anchor == TextAnchor::Left) x = c.x;
    if (t.anchor == TextAnchor::Right) x = c.x - img->w;
    // Whole pixels keep the letters sharp, since the image is drawn at its own size.
    x = std::round(x);
    const float y = std::round(c.y - img->h * 0.5f);
    AddRect(&img->region, x, y, x + img->w, y + img->h, 0, 0, 1, 1, {255, 255, 255, col.a});
}

// ---- the UI

void Painter::DrawCanvases(Engine& engine) {
    const CanvasScreen cs({screenW_, screenH_});
    for (Canvas* canvas : engine.parts().CanvasesInOrder())
        if (canvas->IsActive()) DrawUI(canvas->object(), cs, 1.0f);
}

void Painter::DrawUI(SceneObject& o, const CanvasScreen& cs, float shade) {
    if (!o.activeSelf()) return;
    if (&o == cover_) warming_ = false;  // from here on everything is drawn
    fm::Rect r;
    float scale = 1;
    if (CanvasRectOf(o, r, nullptr, &scale)) {
        const float S = cs.scale;
        const Vec2 topLeft = cs.ToScreen({r.x, r.y + r.h}), bottomRight = cs.ToScreen({r.x + r.w, r.y});
        float x0 = topLeft.x, x1 = bottomRight.x, y0 = topLeft.y, y1 = bottomRight.y;
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        if (auto* b = o.GetComponent<Button>(); b && b->enabled && b->held()) shade *= kPressedShade;

        if (auto* img = o.GetComponent<Image>(); img && img->enabled) {
            const SDL_Color c = ToSdl(img->color, shade);
            float fx0 = x0, fx1 = x1, fy0 = y0, fy1 = y1;
            if (img->sprite && img->preserveAspect) KeepAspect(*img->sprite, fx0, fy0, fx1, fy1);
            const float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
            if (fill > 0 && c.a > 0) {
                const TexRegion* tex = img->sprite ? Picture(*img->sprite, fx1 - fx0, fy1 - fy0) : nullptr;
                if (tex)
                    ImageRect(*tex, fx0, fy0, fx0 + (fx1 - fx0) * fill, fy1, fill, c);
                else if (!img->sprite)
                    AddRect(nullptr, fx0, fy0, fx0 + (fx1 - fx0) * fill, fy1, 0, 0, fill, 1, c);
            }
        }

        if (auto* sl = o.GetComponent<Slider>(); sl && sl->enabled) {
            const float v = sl->value(), w = x1 - x0, h = y1 - y0;
            const SDL_Color white = ToSdl(Color::White(), shade);
            if (const TexRegion* t = sl->back ? Picture(*sl->back, w, h) : nullptr)
                AddRect(t, x0, y0, x1, y1, 0, 0, 1, 1, white);
            else if (!sl->back)
                AddRect(nullptr, x0, y0, x1, y1, 0, 0, 1, 1, ToSdl(sl->backColor, shade));
            if (v > 0) {
                const SDL_Color fc = ToSdl(sl->fillColor, shade);
                const TexRegion* t = sl->fill ? Picture(*sl->fill, w, h) : nullptr;
                if (!sl->fill || t) AddRect(t, x0, y0, x0 + w * v, y1, 0, 0, v, 1, fc);
            }
            if (sl->handle && sl->handle->height > 0) {
                const float hh =
                    sl->back && sl->back->height > 0 ? h * sl->handle->height / sl->back->height : h * 2;
                const float hw = hh * sl->handle->width / sl->handle->height;
                const float cx = x0 + w * v, cy = (y0 + y1) * 0.5f;
                if (const TexRegion* t = Picture(*sl->handle, hw, hh))
                    AddRect(t, cx - hw * 0.5f, cy - hh * 0.5f, cx + hw * 0.5f, cy + hh * 0.5f, 0, 0, 1, 1,
                            white);
            }
        }

        if (auto* tx = o.GetComponent<UIText>(); tx && tx->enabled && !tx->text.empty()) {
            const SDL_Color c = ToSdl(tx->color, shade);
            TextStyle style;
            style.pixelSize = static_cast<int>(std::lround(tx->fontSize * scale * S));
            style.bold = tx->bold;
            style.outline = tx->outline;
            style.color = {c.r, c.g, c.b, 255};
            style.align = tx->alignment;
            const float rw = x1 - x0;
            const TextImage* img = c.a > 0 ? Text(tx->text, style) : nullptr;
            // Too wide for its rect, or broken into lines: wrapped to the rect's width.
            if (img && (img->w - 2 * img->pad > rw + 0.5f || tx->text.find('\n') != std::string::npos)) {
                style.wrapWidth = std::max(1, static_cast<int>(rw));
                img = Text(tx->text, style);
            }
            if (img) {
                float x = (x0 + x1 - img->w) * 0.5f;
                if (tx->alignment == TextAnchor::Left) x = x0 - img->pad;
                if (tx->alignment == TextAnchor::Right) x = x1 - img->w + img->pad;
                x = std::round(x);
                const float y = std::round((y0 + y1 - img->h) * 0.5f);
                AddRect(&img->region, x, y, x + img->w, y + img->h, 0, 0, 1, 1, {255, 255, 255, c.a});
            }
        }
    }
    for (SceneObject* child : o.children()) DrawUI(*child, cs, shade);
}

}  // namespace fm::sdl
