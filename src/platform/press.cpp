#include <algorithm>

#include "platform/camera.h"
#include "platform/internal/engine_parts.h"
#include "platform/internal/presses.h"
#include "platform/ui.h"

namespace fm {

namespace {
// Front to back through one UI tree: children later in the list are drawn on top, so they are asked first.
SceneObject* HitUI(SceneObject& o, Vec2 p, Button** button, Slider** slider) {
    if (!o.activeInHierarchy()) return nullptr;
    for (size_t i = o.children().size(); i-- > 0;)
        if (SceneObject* hit = HitUI(*o.children()[i], p, button, slider)) return hit;
    if (!o.GetComponent<UIRect>()) return nullptr;
    Rect r;
    if (!CanvasRectOf(o, r) || !r.Contains(p)) return nullptr;
    auto* b = o.GetComponent<Button>();
    auto* s = o.GetComponent<Slider>();
    auto* area = o.GetComponent<PressArea>();
    auto* img = o.GetComponent<Image>();
    if ((b && b->enabled) || (s && s->enabled) || (area && area->enabled) ||
        (img && img->enabled && img->CatchesPresses())) {
        *button = b && b->enabled ? b : nullptr;
        *slider = s && s->enabled ? s : nullptr;
        if (*button || *slider || (area && area->enabled)) return &o;
        // An image that only catches the press (the icon or picture on a button) hands it to the control
        // it belongs to; with none above it, it just keeps the press from what lies behind.
        for (SceneObject* up = o.parent(); up && !up->GetComponent<Canvas>(); up = up->parent()) {
            auto* ub = up->GetComponent<Button>();
            auto* us = up->GetComponent<Slider>();
            auto* ua = up->GetComponent<PressArea>();
            if ((ub && ub->enabled) || (us && us->enabled) || (ua && ua->enabled)) {
                *button = ub && ub->enabled ? ub : nullptr;
                *slider = us && us->enabled ? us : nullptr;
                return up;
            }
        }
        return &o;
    }
    return nullptr;
}

void Press(SceneObject& o) {
    EngineParts::EachScript(o, [](Script& s) {
        if (s.enabled) s.OnPress();
    });
}
}  // namespace

SceneObject* PressRouter::UITarget(Vec2 pixel, Button** button, Slider** slider) const {
    *button = nullptr;
    *slider = nullptr;
    const Vec2 p = CanvasScreen(screen_).ToCanvas(pixel);
    auto list = parts_->CanvasesInOrder();
    for (size_t i = list.size(); i-- > 0;) {
        Canvas* c = list[i];
        if (!c->IsActive() || !EngineParts::Placed(c->object())) continue;
        if (SceneObject* hit = HitUI(c->object(), p, button, slider)) return hit;
    }
    return nullptr;
}

void PressRouter::DragSlider(Slider& s, Vec2 pixel) const {
    Rect r;
    if (!CanvasRectOf(s.object(), r) || r.w <= 0) return;
    const float x = CanvasScreen(screen_).ToCanvas(pixel).x;
    s.SetValue(std::clamp((x - r.x) / r.w, 0.0f, 1.0f));
}

void PressRouter::Dispatch(const InputState::Pointer& pointer, Vec2 screen, const EngineParts& parts) {
    screen_ = screen;
    parts_ = &parts;
    // In the order they happened: each release lets go of what was held (a click, if it is over the
    // same button) before the next press is routed, so two taps that reach one frame click twice.
    for (const InputState::Pointer::Step& step : pointer.steps) {
        if (step.down)
            GoDown(step.position);
        else
            LetGo(step.position);
    }
    if (heldSlider_ && pointer.held && !pointer.pressed) {
        if (auto* sl = heldSlider_->GetComponent<Slider>(); sl && sl->interactable)
            DragSlider(*sl, pointer.position);
    }
    // A held button looks pressed while the pointer stays over it.
    if (heldButton_) {
        if (Button* b = heldButton_->GetComponent<Button>())
            b->held_ = pointer.held && Under(pointer.position) == heldButton_.get();
    }
}

SceneObject* PressRouter::Under(Vec2 pixel) const {
    Button* button = nullptr;
    Slider* slider = nullptr;
    return UITarget(pixel, &button, &slider);
}

void PressRouter::GoDown(Vec2 pixel) {
    Button* b = nullptr;
    Slider* sl = nullptr;
    if (SceneObject* ui = UITarget(pixel, &b, &sl)) {
        if (b && b->interactable) {
            heldButton_ = ui;
            b->held_ = true;
        } else if (sl && sl->interactable) {
            heldSlider_ = ui;
            DragSlider(*sl, pixel);
        }
        if (auto* area = ui->GetComponent<PressArea>(); area && area->enabled) Press(*ui);
    } else if (Camera* cam = Camera::main()) {
        const Vec2 w = cam->ScreenToWorldPoint(pixel).XY();
        if (TriggerArea* hit = parts_->triggers.PressedAt(w)) Press(hit->object());
    }
}

void PressRouter::LetGo(Vec2 pixel) {
    heldSlider_ = {};
    if (!heldButton_) return;
    SceneObject* o = heldButton_.get();
    heldButton_ = {};
    Button* b = o->GetComponent<Button>();
    if (!b) return;
    b->held_ = false;
    if (Under(pixel) == o && b->interactable && b->IsActive() && b->onClick) {
        auto click = b->onClick;  // the operation may rebind the button
        click();
    }
}

void PressRouter::ForgetGone() {
    if (heldButton_.id().serial && !heldButton_) heldButton_ = {};
    if (heldSlider_.id().serial && !heldSlider_) heldSlider_ = {};
}

}  // namespace fm
