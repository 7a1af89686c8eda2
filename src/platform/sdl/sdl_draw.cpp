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
constexpr float kPressedShade = 0.78f;
constexpr double kWarmSeconds = 0.006;  // of text making a frame, below a cover

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Pixels across and up of a world picture of `size` (world units) on object `o`, at `ppu` pixels a unit.
void WorldEdges(const SceneObject& o, Vec2 size, float ppu, float& exx, float& exy, float& eyx, float& eyy) {
    const Mat3 m = o.WorldLinear();
    const Vec3 ex = m * Vec3{size.x, 0, 0}, ey = m * Vec3{0, size.y, 0};
    exx = ex.x * ppu;
    exy = -ex.y * ppu;  // screen y runs down
    eyx = ey.x * ppu;
    eyy = -ey.y * ppu;
}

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
    const Vec2 size = r.size.x > 0 && r.size.y > 0 ? r.size : Vec2{sprite.WorldWidth(), sprite.WorldHeight()};
    if (size.x <= 0 || size.y <= 0) return false;
    float exx, exy, eyx, eyy;
    WorldEdges(r.object(), size, ppu, exx, exy, eyx, eyy);
    const float lx = std::hypot(exx, exy), ly = std::hypot(eyx, eyy);
    if (lx < 0.01f || ly < 0.01f) return false;
    const Vec2 ts = Repeats(r.material);
    w = lx / std::fabs(ts.x);
    h = ly / std::fabs(ts.y);
    return true;
}

// The part of `x0..x1, y0..y1` a picture keeping its aspect fills, centred.
void KeepAspect(const Sprite& sprite, float& x0, float& y0, float& x1, float& y1) {
    if (sprite.height <= 0) return;
    const float aspect = sprite.width / sprite.height;
    const float w = x1 - x0, h = y1 - y0;
    if (w > h * aspect) {
        x0 += (w - h * aspect) * 0.5f;
        x1 = x0 + h * aspect;
    } else {
        y0 += (h - w / aspect) * 0.5f;
        y1 = y0 + w / aspect;
    }
}

uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Splits 0..1 where a*scale + offset crosses a whole number: the pieces of one repeat each.
void RepeatCuts(float scale, float offset, std::vector<float>& cuts) {
    cuts.clear();
    cuts.push_back(0.0f);
    const float a = offset, b = scale + offset;
    const float lo = std::min(a, b), hi = std::max(a, b);
    for (float k = std::floor(lo) + 1; k < hi && cuts.size() <= kMaxRepeats + 1; k += 1.0f) {
        const float t = (k - offset) / scale;
        if (t > 1e-5f && t < 1 - 1e-5f) cuts.push_back(t);
    }
    cuts.push_back(1.0f);
    std::sort(cuts.begin(), cuts.end());
}

}  // namespace

SDL_Color ToSdl(const Color& c, float shade) {
    return {Channel(c.r * shade), Channel(c.g * shade), Channel(c.b * shade), Channel(c.a)};
}

Painter::Painter(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, Atlas* atlas)
    : renderer_(renderer), sprites_(sprites), texts_(texts), atlas_(atlas) {}

void Painter::Draw(Engine& engine, Vec2 screen, const std::string& corner) {
    screenW_ = screen.x;
    screenH_ = screen.y;
    stats_ = {};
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
    Flush();
}

const TexRegion* Painter::Picture(const Sprite& sprite, float w, float h) {
    if (!warming_) return sprites_.Get(sprite, w, h);
    sprites_.Want(sprite, w, h);
    return nullptr;
}

const TextImage* Painter::Text(const std::string& text, const TextStyle& style) {
    if (warming_ && Seconds() > warmUntil_) return nullptr;
    return texts_.Get(text, style);
}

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
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
            auto* img = o->GetComponent<Image>();
            if (!img || !img->enabled || img->sprite || img->color.a < 1.0f || img->fillAmount < 1.0f)
                continue;
            fm::Rect r;
            if (!CanvasRectOf(*o, r, nullptr, nullptr)) continue;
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
    style.pixelSize = std::max(12, static_cast<int>(screenH_ / 50));
    style.bold = true;
    const TextImage* img = texts_.Get(text, style);
    if (!img) return;
    const float pad = style.pixelSize * 0.3f;
    AddRect(nullptr, 0, 0, img->w + 2 * pad, img->h + pad, 0, 0, 1, 1, {0, 0, 0, 160});
    AddRect(&img->region, pad, pad * 0.5f, pad + img->w, pad * 0.5f + img->h, 0, 0, 1, 1,
            {255, 255, 255, 255});
}

// ---- pictures asked for ahead

void Painter::LookAt(const Camera& camera) {
    const Vec3 cp = camera.object().position();
    camX_ = cp.x;
    camY_ = cp.y;
    ppu_ = screenH_ / (2.0f * camera.orthographicSize);
}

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
            const float line = px * 0.6f * static_cast<float>(tx->text.size());
            const float lines = std::min(std::ceil(line / rw), 8.0f);
            const int tw = static_cast<int>(std::min(rw, line)) + 2,
                      th = static_cast<int>(lines * px * 1.2f) + 2;
            if (tw > 2 && th > 2 && th <= TextCache::kPagedHeight) texts.push_back({tw, th});
        }
        if (auto* img = o->GetComponent<Image>(); img && img->sprite) {
            float x0 = 0, y0 = 0, x1 = rw, y1 = rh;
            if (img->preserveAspect) KeepAspect(*img->sprite, x0, y0, x1, y1);
            sprites_.Want(*img->sprite, x1 - x0, y1 - y0);
        }
        if (auto* sl = o->GetComponent<Slider>()) {
            if (sl->back) sprites_.Want(*sl->back, rw, rh);
            if (sl->fill) sprites_.Want(*sl->fill, rw, rh);
            if (sl->handle && sl->handle->height > 0) {
                const float hh =
                    sl->back && sl->back->height > 0 ? rh * sl->handle->height / sl->back->height : rh * 2;
                sprites_.Want(*sl->handle, hh * sl->handle->width / sl->handle->height, hh);
            }
        }
    }
    return texts;
}

// ---- batches

Painter::Batch& Painter::BatchFor(SDL_Texture* tex, float x0, float y0, float x1, float y1, bool onPage) {
    auto overlaps = [&](float ax0, float ay0, float ax1, float ay1) {
        return x0 <= ax1 + 1 && ax0 - 1 <= x1 && y0 <= ay1 + 1 &&
               ay0 - 1 <= y1;  // a pixel of slack for edges
    };
    // Join the latest batch of this texture unless a piece drawn after it lies under this one: drawing it
    // earlier then changes nothing on screen.
    const size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
    size_t checked = 0;
    Batch* target = nullptr;
    for (size_t i = used_; i-- > stop;) {
        Batch& b = batches_[i];
        if (b.texture == tex ||
            (!tex && onPage && b.page)) {  // a plain colour joins a page: its white corner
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
        if (!tex && onPage && atlas_) {
            for (size_t i = used_ - 1; i-- > 0 && !tex;)
                if (batches_[i].page) tex = batches_[i].texture;
            if (!tex) tex = atlas_->AnyPage();
        }
        target->texture = tex;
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

void Painter::Quad(const TexRegion* region, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c) {
    if (warming_) return;
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    if (OffScreen(x0, y0, x1, y1) || c.a == 0) return;
    Batch& b = BatchFor(region ? region->texture : nullptr, x0, y0, x1, y1);
    const int base = static_cast<int>(b.vertices.size());
    for (int i = 0; i < 4; ++i) {
        // A plain colour spreads over the page's white corner: a triangle with all its corners on one
        // point of a texture is one the software renderer cannot map.
        const TexRegion& from = region ? *region : b.white;
        const SDL_FPoint t{from.U(std::clamp(uv[i].x, 0.0f, 1.0f)), from.V(std::clamp(uv[i].y, 0.0f, 1.0f))};
        b.vertices.push_back({p[i], c, t});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
    ++stats_.pieces;
    if (record_) {
        record_->push_back(
            {b.texture, {b.vertices.end() - 4, b.vertices.end()}, {0, 1, 2, 0, 2, 3}, inWorld_, depth_});
    }
}

void Painter::AddRect(const TexRegion* region, float x0, float y0, float x1, float y1, float u0, float v0,
                      float u1, float v1, SDL_Color c) {
    const SDL_FPoint p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad(region, p, uv, c);
}

void Painter::Flush() {
    for (size_t i = 0; i < used_; ++i) {
        Batch& b = batches_[i];
        if (b.indices.empty()) continue;
        SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                           b.indices.data(), static_cast<int>(b.indices.size()));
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
    // The pixel at (a, b) of the drawn area, a from left to right and b from bottom to top, both 0..1.
    auto at = [&](float a, float b) {
        return SDL_FPoint{c.x + (a - 0.5f) * exx + (b - 0.5f) * eyx,
                          c.y + (a - 0.5f) * exy + (b - 0.5f) * eyy};
    };
    auto fu = [&](float u) { return r.flipX ? 1 - u : u; };
    auto fv = [&](float v) { return r.flipY ? 1 - v : v; };
    if (ts.x == 1 && ts.y == 1 && off.x == 0 && off.y == 0) {
        const SDL_FPoint p[4] = {at(0, 1), at(1, 1), at(1, 0), at(0, 0)};
        const SDL_FPoint uv[4] = {{fu(0), fv(0)}, {fu(1), fv(0)}, {fu(1), fv(1)}, {fu(0), fv(1)}};
        Quad(tex, p, uv, col);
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
            const SDL_FPoint p[4] = {at(a0, b1), at(a1, b1), at(a1, b0), at(a0, b0)};
            const SDL_FPoint uv[4] = {{ua0, vb1}, {ua1, vb1}, {ua1, vb0}, {ua0, vb0}};
            Quad(tex, p, uv, col);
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
    Batch& b = BatchFor(nullptr, x0, y0, x1, y1);
    const int base = static_cast<int>(b.vertices.size());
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
        const float across = static_cast<float>(i % 2);
        b.vertices.push_back({{pts[i].x + nrm.x, pts[i].y + nrm.y}, col, {b.white.U(across), b.white.V(0)}});
        b.vertices.push_back({{pts[i].x - nrm.x, pts[i].y - nrm.y}, col, {b.white.U(across), b.white.V(1)}});
    }
    const size_t firstIndex = b.indices.size();
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        const int k = base + 2 * i;
        for (int v : {k, k + 1, k + 2, k + 1, k + 3, k + 2}) b.indices.push_back(v);
    }
    ++stats_.pieces;
    if (record_) {
        DrawnPiece piece{b.texture, {b.vertices.begin() + base, b.vertices.end()}, {}, inWorld_, depth_};
        for (size_t i = firstIndex; i < b.indices.size(); ++i) piece.indices.push_back(b.indices[i] - base);
        record_->push_back(std::move(piece));
    }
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
    style.color = {col.r, col.g, col.b, 255};
    const SDL_FPoint c = ToPixel(o.position());
    if (c.x < -screenW_ || c.x > 2 * screenW_ || c.y < -lineH || c.y > screenH_ + lineH) return;
    const TextImage* img = Text(t.text, style);
    if (!img) return;
    float x = c.x - img->w * 0.5f;
    if (t.anchor == TextAnchor::Left) x = c.x;
    if (t.anchor == TextAnchor::Right) x = c.x - img->w;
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
                if (!img->sprite || tex)
                    AddRect(tex, fx0, fy0, fx0 + (fx1 - fx0) * fill, fy1, 0, 0, fill, 1, c);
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
