/*
 * Runs moves and colour fades against game time. The move and colour calls of Tweens build a
 * Tween, hand it to TweenSystem, which owns it, and return a reference for setting its delay, ease
 * and completion call. Advance works out each tween's progress, eases it and writes the position
 * or colour. Cancelling or ending a tween sets a flag, and flagged ones leave the list at the end
 * of Advance, so a completion call may cancel or add tweens while the loop runs.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/internal/engine_parts.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace fm {

Ease Tweens::defaultEase = Ease::Linear;

float Evaluate(Ease ease, float t) {
    // Resolved once: if defaultEase is itself Default, the switch below treats it as linear.
    if (ease == Ease::Default) ease = Tweens::defaultEase;
    switch (ease) {
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * std::numbers::pi_v<float> * 0.5f);
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            // Starts at 0 and ends at 1 but passes 1 on the way: t = 0.5 gives about 1.09.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::Default:
        case Ease::Linear:
            break;
    }
    return t;
}

void Tweens::Init() {
    defaultEase = Ease::Linear;
    if (Engine::Exists()) Parts().tweens.CancelAll();
}

namespace {
Tween& Make(SceneObject& o, Tween::Kind kind, Vec3 to, float duration) {
    auto t = std::make_unique<Tween>();
    t->kind = kind;
    t->target = o.id();
    t->to = to;
    t->duration = duration;
    t->start = detail::WaitClock();
    return Parts().tweens.Add(std::move(t));
}
}  // namespace

Tween& Tweens::MoveX(SceneObject& o, float to, float duration) {
    // Advance writes just x for this kind, so the zeros go unused and a MoveY can run on the same
    // object alongside.
    return Make(o, Tween::Kind::MoveX, {to, 0, 0}, duration);
}

Tween& Tweens::MoveY(SceneObject& o, float to, float duration) {
    return Make(o, Tween::Kind::MoveY, {0, to, 0}, duration);
}

Tween& Tweens::Move(SceneObject& o, Vec3 to, float duration) {
    return Make(o, Tween::Kind::Move, to, duration);
}

Tween& Tweens::ColorTo(Image& image, Color from, Color to, float duration) {
    Tween& t = Make(image.object(), Tween::Kind::Color, {}, duration);
    t.image = &image;
    t.fromColor = from;
    t.toColor = to;
    return t;
}

void Tweens::Cancel(SceneObject& o) {
    Parts().tweens.Cancel(o.id());
}

int Tweens::Running() {
    return Parts().tweens.count();
}

bool Tweens::IsRunningOn(const SceneObject& o) {
    return Parts().tweens.IsRunningOn(o.id());
}

// ---- the running tweens

Tween& TweenSystem::Add(std::unique_ptr<Tween> t) {
    tweens_.push_back(std::move(t));
    // The Tween lives on the heap, so the reference survives growth of the vector, but not the
    // erasing at the end of Advance.
    return *tweens_.back();
}

void TweenSystem::CancelAll() {
    for (auto& t : tweens_) t->cancelled = true;
}

void TweenSystem::Cancel(ObjectId target) {
    for (auto& t : tweens_)
        if (t->target == target) t->cancelled = true;
}

bool TweenSystem::IsRunningOn(ObjectId target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->cancelled && t->target == target; });
}

void TweenSystem::CancelOrphans() {
    const EngineParts& parts = Parts();
    for (auto& t : tweens_)
        if (!parts.LookUp(t->target)) t->cancelled = true;
}

void TweenSystem::Advance(double now) {
    const EngineParts& parts = Parts();
    const size_t n = tweens_.size();  // tweens made by completion calls start with the next frame
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->cancelled) continue;
        SceneObject* o = parts.LookUp(t->target);
        if (!o) {
            t->cancelled = true;
            continue;
        }
        const double active = now - t->start - t->delay;  // seconds since the delay ended
        if (active + kWaitSlack < 0) continue;
        if (!t->started) {
            t->started = true;
            // Read now, not when the tween was made, so a delayed move sets out from wherever
            // earlier ones left the object.
            if (t->kind != Tween::Kind::Color) t->from = o->position();
        }
        // A zero duration goes straight to the end and avoids the division. A tween started at 10
        // with delay 0.5 and duration 2 has active 1 and k 0.5 at time 11.5. The slack can let a
        // slightly negative active through, hence the lower bound of 0.
        const float k = t->duration <= 0 || active + kWaitSlack >= t->duration
                            ? 1.0f
                            : std::max(0.0f, static_cast<float>(active / t->duration));
        const float e = k >= 1.0f ? 1.0f : Evaluate(t->ease, k);
        switch (t->kind) {
            case Tween::Kind::MoveX: {
                Vec3 p = o->position();
                p.x = Lerp(t->from.x, t->to.x, e);
                o->SetPosition(p);
                break;
            }
            case Tween::Kind::MoveY: {
                Vec3 p = o->position();
                p.y = Lerp(t->from.y, t->to.y, e);
                o->SetPosition(p);
                break;
            }
            case Tween::Kind::Move:
                o->SetPosition(Lerp(t->from, t->to, e));
                break;
            case Tween::Kind::Color:
                if (t->image) t->image->color = Lerp(t->fromColor, t->toColor, e);
                break;
        }
        if (k >= 1.0f) {
            // Flagged before the completion call, so IsRunningOn asked from inside it no longer
            // counts this tween.
            t->cancelled = true;
            if (t->onComplete) {
                auto done = std::move(t->onComplete);
                done();
            }
        }
    }
    std::erase_if(tweens_, [](auto& t) { return t->cancelled; });
}

}  // namespace fm
