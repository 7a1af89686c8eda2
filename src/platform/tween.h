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
    double start = 0.0;  // the game time it was made at: it runs from then, not from its frame's start
    Ease ease = Ease::Default;
    std::function<void()> onComplete;
    bool cancelled = false;
};

// The tweening library. Tweens run on game time from the moment they are made, as timed waits do: one of
// d seconds made at time t ends in the first frame whose time reaches t + d (one of 0 s in its own frame,
// unless a completion call made it). They advance after the routines; one whose object is gone is dropped.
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
    // A tween on this object has not ended yet (one waiting out its delay counts).
    static bool IsRunningOn(const SceneObject& o);
    // The curve that Ease::Default stands for.
    static Ease defaultEase;
};

}  // namespace fm
