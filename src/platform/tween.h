// Tweens: moving an object or fading a UI image's colour over game time.
#pragma once

#include <functional>

#include "platform/math.h"
#include "platform/object.h"

namespace fm {

class Image;

enum class Ease { Default, Linear, OutQuint, InSine, OutBack };
float Evaluate(Ease ease, float t);

class Tween {
  public:
    Tween& SetDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete = std::move(f);
        return *this;
    }

    enum class Kind { MoveX, MoveY, Move, Color };
    Kind kind = Kind::Move;
    ObjectId target;
    Image* image = nullptr;  // Color tweens
    Vec3 from, to;
    Color fromColor, toColor;
    bool started = false;  // `from` is taken when the delay is over (moves)
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;  // summed in double: a float sum of 1/60 s frames falls short and ends a frame late
    Ease ease = Ease::Default;
    std::function<void()> onComplete;
    bool cancelled = false;
};

// The tweening library. Tweens run on game time, after routines; a tween whose object is gone is dropped.
class Tweens {
  public:
    // Back to the default settings: default easing and no tweens running.
    static void Init();
    static Tween& MoveX(SceneObject& o, float to, float duration);
    static Tween& MoveY(SceneObject& o, float to, float duration);
    static Tween& Move(SceneObject& o, Vec3 to, float duration);
    static Tween& ColorTo(Image& image, Color from, Color to, float duration);
    static void Cancel(SceneObject& o);
    static int Running();
    // The curve that Ease::Default stands for.
    static Ease defaultEase;
};

}  // namespace fm
