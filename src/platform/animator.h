// Animators: named states, each a clip of sprite frames and transform keys, with events that call a named
// operation of the object's scripts at a chosen time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace fm {

class SpriteRenderer;

enum class AnimProperty { PositionX, PositionY, RotationZ, ScaleX, ScaleY, Alpha };

// Keys of one property of one object of the animated tree (`target`: a child path, empty for the root).
struct AnimTrack {
    std::string target;
    AnimProperty property = AnimProperty::PositionX;
    std::vector<std::pair<float, float>> keys;  // (time, value), times rising; linear between keys
};

// Sprite frames shown on the sprite renderer of `target`.
struct AnimFrames {
    std::string target;
    std::vector<std::pair<float, std::string>> frames;  // (time, sprite path)
};

struct AnimEvent {
    float time = 0.0f;
    std::string operation;
};

struct AnimClip {
    float length = 1.0f;  // seconds
    bool loop = true;
    std::vector<AnimTrack> tracks;
    std::vector<AnimFrames> frames;
    std::vector<AnimEvent> events;
};
using ClipSet = std::map<std::string, std::shared_ptr<const AnimClip>>;

// Starting a state finds its clip and the objects its keys move once; later frames use what was found
// (a target missing then is looked for again each frame until it is there). So `states` changed while a
// state plays takes effect when a state next starts.
class Animator : public Component {
  public:
    ClipSet states;
    std::string defaultState;
    float speed = 1.0f;

    // Starts the named state from its beginning; an unknown name changes nothing.
    void Play(const std::string& state);
    const std::string& state() const { return state_; }
    float stateTime() const { return time_; }
    // Advances by `seconds`, applying keys and firing the events passed over.
    void Advance(float seconds);
    // Back to the pose the object had before any animation, and to the default state.
    void Reset();

  private:
    // An object the clip animates, as found.
    struct Bound {
        Ref<SceneObject> object;
        SpriteRenderer* renderer = nullptr;  // its sprite renderer, if it has one
        SpriteRef shown;                     // frames: the picture this animator put on it last
        size_t frame = SIZE_MAX;             // frames: the one shown
    };
    void Start(ClipSet::const_iterator state);
    void CapturePose();
    void Apply();
    void Fire(float from, float to);
    SceneObject* Target(const std::string& path) const;
    SceneObject* Bind(Bound& b, const std::string& path) const;

    std::string state_;
    // The state playing, by its entry in `states`: the same state exactly when the same entry.
    const std::string* stateKey_ = nullptr;
    std::shared_ptr<const AnimClip> clip_;
    std::vector<Bound> tracks_, frames_;  // one per track and per frames of clip_
    float time_ = 0.0f;
    bool poseCaptured_ = false;
    struct Pose {
        std::string target;
        Vec3 position, euler, scale;
        float alpha = 1;
        std::string sprite;
        bool hasSprite = false;
    };
    std::vector<Pose> pose_;
};

}  // namespace fm
