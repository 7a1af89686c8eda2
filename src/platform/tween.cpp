#include "platform/tween.h"

#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/ui.h"

namespace fm {

Ease Tweens::defaultEase = Ease::Linear;

float Evaluate(Ease ease, float t) {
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
    if (Engine::Exists()) Engine::Current().ClearTweens();
}

namespace {
Tween& Make(SceneObject& o, Tween::Kind kind, Vec3 to, float duration) {
    auto t = std::make_unique<Tween>();
    t->kind = kind;
    t->target = o.id();
    t->to = to;
    t->duration = duration;
    return Engine::Current().AddTween(std::move(t));
}
}  // namespace

Tween& Tweens::MoveX(SceneObject& o, float to, float duration) {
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
    Engine::Current().CancelTweens(o.id());
}

int Tweens::Running() {
    return Engine::Current().tweenCount();
}

}  // namespace fm
