#include "bare_loop.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/camera.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace fm::bench {

BareScene GatherBare(Engine& engine, SdlBackend& b, sdl::SpriteCache& sprites, sdl::TextCache& texts) {
    BareScene out;
    const Vec2 screen = b.ScreenSize();
    Camera* cam = Camera::main();
    const Color bg = cam ? cam->background : Color::Black();
    out.background = {static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                      static_cast<Uint8>(bg.b * 255), 255};
    // Pixels per world unit: orthographicSize is half the view's height, so 720 pixels and a size
    // of 5 give 72.
    const float ppu = cam ? screen.y / (2 * cam->orthographicSize) : 1;
    std::vector<std::pair<float, BareSprite>> sorted;
    for (SceneObject* o : engine.AllObjects()) {
        if (!o->activeInHierarchy()) continue;
        if (auto* r = o->GetComponent<SpriteRenderer>(); r && r->enabled && r->sprite && cam) {
            const Mat3 m = o->WorldLinear();
            const Vec3 ax = m.Column(0), ay = m.Column(1);
            const Vec2 size = r->DrawSize();
            const float w = size.x * std::hypot(ax.x, ax.y) * ppu, h = size.y * std::hypot(ay.x, ay.y) * ppu;
            const Vec2 c = cam->WorldToScreenPoint(o->position());
            const sdl::TexRegion* picture = sprites.Get(*r->sprite, w, h);
            if (!picture) continue;
            SDL_Texture* t = picture->texture;  // a texture of its own: the bare loop's caches have no pages
            // SDL turns clockwise for positive angles, the world counterclockwise with y up, hence
            // the minus: an x axis of (0, 1) gives -90.
            const double angle = -std::atan2(ax.y, ax.x) * 180.0 / std::numbers::pi;
            sorted.push_back({o->position().z,
                              {t,
                               {c.x - w / 2, c.y - h / 2, w, h},
                               angle,
                               r->flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE}});
        }
        if (auto* t = o->GetComponent<UIText>(); t && !t->text.empty()) {
            Rect rect;
            float scale = 1;
            CanvasRectOf(*o, rect, nullptr, &scale);
            const float k = Canvas::ScaleFor(screen);
            sdl::TextStyle style;
            style.pixelSize = static_cast<int>(std::lround(t->fontSize * k));
            style.bold = t->bold;
            style.outline = t->outline;
            const sdl::TextImage* img = texts.Get(t->text, style);
            if (!img) continue;
            // The canvas counts y from the bottom, SDL from the top. With screen.y 720, k 1,
            // rect.y 40, rect.h 60 and img->h 40, the top is 720 - 70 - 20 = 630.
            out.texts.push_back(
                {img->region.texture,
                 {std::round(rect.x * k), std::round(screen.y - (rect.y + rect.h * 0.5f) * k - img->h * 0.5f),
                  float(img->w), float(img->h)}});
        }
    }
    // Larger z is farther away and goes first; equal depths keep the order of AllObjects.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& l, auto& r) { return l.first > r.first; });
    for (auto& s : sorted) out.sprites.push_back(s.second);
    return out;
}

void BareFrame(SDL_Renderer* r, const BareScene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, scene.background.r, scene.background.g, scene.background.b, 255);
    SDL_RenderClear(r);
    for (const auto& s : scene.sprites)
        SDL_RenderCopyExF(r, s.texture, nullptr, &s.dst, s.angle, nullptr, s.flip);
    for (const auto& t : scene.texts) SDL_RenderCopyF(r, t.texture, nullptr, &t.dst);
    SDL_RenderPresent(r);
}

Stats Summarise(std::vector<double> v) {
    if (v.empty()) return {};  // nothing measured (a battle over before its first frame)
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    auto pct = [&](double p) {
        return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
    };
    return {sum / v.size(), pct(0.5), pct(0.99)};
}

}  // namespace fm::bench
