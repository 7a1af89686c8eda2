/*
 * Plays clips on an object tree: Advance moves the state's time and fires the events passed, then
 * Apply writes keys and sprite frames for that time. Play and Reset first make sure the original
 * pose is captured, so that Reset can restore it later. An event may change the state or hide the
 * object in the middle of an advance, so Fire and Advance compare the state name before they go
 * on.
 */
#include "platform/animator.h"

#include <algorithm>

#include "platform/internal/engine_parts.h"
#include "platform/render.h"

namespace fm {

// The result can be null when no child matches the path, so callers check it and skip that target.
SceneObject* Animator::Target(const std::string& path) const {
    return path.empty() ? &object() : object().Find(path);
}

void Animator::CapturePose() {
    // Captured once, before the first clip changes anything; a later capture would record an
    // animated pose as the original. States must therefore be filled in before the first Play or
    // Reset.
    if (poseCaptured_) return;
    poseCaptured_ = true;
    auto remember = [&](const std::string& target) {
        // Several tracks and states may share a target; one record is enough for it.
        for (auto& p : pose_)
            if (p.target == target) return;
        SceneObject* o = Target(target);
        if (!o) return;
        Pose p{target, o->localPosition(), o->localEulerAngles(), o->localScale(), 1.0f, {}, false};
        if (auto* r = o->GetComponent<SpriteRenderer>()) {
            p.alpha = r->color.a;
            p.hasSprite = true;
            p.sprite = r->sprite ? r->sprite->path : std::string{};
        }
        pose_.push_back(p);
    };
    for (auto& [name, clip] : states) {
        for (auto& t : clip->tracks) remember(t.target);
        for (auto& f : clip->frames) remember(f.target);
    }
}

void Animator::Play(const std::string& state) {
    if (!states.count(state)) return;
    CapturePose();
    state_ = state;
    time_ = 0.0f;
    // Shows the first pose at once. An event at time 0 is not fired here but by the first Advance,
    // whose range includes its start.
    Apply();
}

void Animator::Reset() {
    CapturePose();
    for (auto& p : pose_) {
        SceneObject* o = Target(p.target);
        if (!o) continue;
        o->SetLocalPosition(p.position);
        o->SetLocalEulerAngles(p.euler);
        o->SetLocalScale(p.scale);
        // Colour and sprite are restored only if the target had a renderer at capture; otherwise
        // the record holds mere defaults.
        if (auto* r = o->GetComponent<SpriteRenderer>(); r && p.hasSprite) {
            r->color.a = p.alpha;
            // An empty path records that the renderer had no sprite.
            if (p.sprite.empty())
                r->sprite = nullptr;
            else
                r->SetSprite(p.sprite);
        }
    }
    // Without a usable default state the animator is left with no state, in the restored pose.
    state_.clear();
    time_ = 0.0f;
    if (!defaultState.empty() && states.count(defaultState)) {
        state_ = defaultState;
        Apply();
    }
}

void Animator::Fire(float from, float to) {
    auto it = states.find(state_);
    if (it == states.end()) return;
    auto clip = it->second;  // an event may switch the state; keep this clip alive meanwhile
    const std::string state = state_;
    for (auto& e : clip->events) {
        // The range includes its start but not its end, so an event on the border of two advances
        // fires once. The clip's end has no later range, hence the second test: in a 1 s clip that
        // does not loop, going from 0.9 to 1.0 fires an event at 1.0, and the next call, from 1.0
        // to 1.0, does not repeat it.
        const bool hit = (e.time >= from && e.time < to) || (e.time == to && to >= clip->length && from < to);
        if (!hit) continue;
        object().SendOperation(e.operation);
        // The remaining events belong to a state that has been left or an animator no longer
        // active, so they are dropped.
        if (state_ != state || !IsActive()) return;
    }
}

void Animator::Advance(float seconds) {
    if (state_.empty() && !defaultState.empty()) Play(defaultState);
    auto it = states.find(state_);
    if (it == states.end()) return;
    auto clip = it->second;
    const std::string state = state_;
    float dt = seconds * speed;
    // A zero or negative step, from the time scale or from speed, holds the animation as it is.
    if (dt <= 0.0f) return;
    // A looping clip of length 0 takes the other branch, as its passes would never use up dt.
    if (clip->loop && clip->length > 0.0f) {
        float t = time_;
        // Each pass runs to the end of the clip at most; a long advance wraps a bounded number of times.
        for (int wraps = 0; dt > 0.0f && wraps < 1000; ++wraps) {
            // With length 1, t 0.75 and dt 0.5, the first pass fires 0.75 to 1 and leaves dt 0.25;
            // the second fires 0 to 0.25 and ends there.
            const float to = t + dt;
            if (to < clip->length) {
                Fire(t, to);
                t = to;
                dt = 0.0f;
            } else {
                Fire(t, clip->length);
                dt -= clip->length - t;
                t = 0.0f;
            }
            // The switch has already set time_ and the pose for the new state; going on would
            // overwrite its time with this clip's.
            if (state_ != state) return;
        }
        time_ = t;
    } else {
        const float to = std::min(time_ + dt, clip->length);
        const float from = time_;
        // Stored before the events fire, so that an event calling Play keeps the time of 0 it
        // sets.
        time_ = to;
        Fire(from, to);
        if (state_ != state) return;
    }
    Apply();
}

namespace {
float Sample(const std::vector<std::pair<float, float>>& keys, float t) {
    if (keys.empty()) return 0.0f;
    // Outside the keys the nearest end value holds.
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            // Keys (0, 0) and (2, 10) give 2.5 at t 0.5. Two keys at the same time make a jump:
            // the earlier value holds at that time, the later one just after.
            return t1 > t0 ? Lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
        }
    return keys.back().second;
}
}  // namespace

void Animator::Apply() {
    auto it = states.find(state_);
    if (it == states.end()) return;
    const AnimClip& clip = *it->second;
    for (auto& track : clip.tracks) {
        SceneObject* o = Target(track.target);
        if (!o) continue;
        const float v = Sample(track.keys, time_);
        // Read afresh for each track, so an X track and a Y track on one target add up and axes
        // without a track keep their values.
        Vec3 p = o->localPosition(), e = o->localEulerAngles(), s = o->localScale();
        switch (track.property) {
            case AnimProperty::PositionX:
                p.x = v;
                break;
            case AnimProperty::PositionY:
                p.y = v;
                break;
            case AnimProperty::RotationZ:
                e.z = v;
                break;
            case AnimProperty::ScaleX:
                s.x = v;
                break;
            case AnimProperty::ScaleY:
                s.y = v;
                break;
            case AnimProperty::Alpha:
                if (auto* r = o->GetComponent<SpriteRenderer>()) r->color.a = v;
                break;
        }
        o->SetLocalPosition(p);
        o->SetLocalEulerAngles(e);
        o->SetLocalScale(s);
    }
    for (auto& f : clip.frames) {
        SceneObject* o = Target(f.target);
        auto* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
        if (!r || f.frames.empty()) continue;
        // The first frame also serves before its own time. After that the last listed frame
        // already reached wins, so frames must be in rising time; the small margin absorbs
        // rounding.
        const std::string* path = &f.frames.front().second;
        for (auto& [t, p] : f.frames)
            if (t <= time_ + 1e-6f) path = &p;
        if (!r->sprite || r->sprite->path != *path) r->SetSprite(*path);
    }
}

void AdvanceAnimators(const std::vector<Animator*>& animators, float dt) {
    const size_t n = animators.size();  // those made by an event start with the next frame
    // Walked by index because an event may add an animator and make the vector reallocate.
    // Destroyed ones stay in the list until the sweep at the end of the frame.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators[i];
        if (a->IsActive() && EngineParts::Placed(a->object())) a->Advance(dt);
    }
}

}  // namespace fm
