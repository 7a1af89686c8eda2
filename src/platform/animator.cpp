#include "platform/animator.h"

#include <algorithm>

#include "platform/internal/engine_parts.h"
#include "platform/render.h"

namespace fm {

// The result can be null when no child matches the path, so callers check it and skip that target.
SceneObject* Animator::Target(const std::string& path) const {
    return path.empty() ? &object() : object().Find(path);
}

SceneObject* Animator::Bind(Bound& b, const std::string& path) const {
    if (SceneObject* o = b.object.get()) {
        if (!b.renderer) b.renderer = o->GetComponent<SpriteRenderer>();  // one may have come since
        return o;
    }
    SceneObject* o = Target(path);
    b = {o, o ? o->GetComponent<SpriteRenderer>() : nullptr, nullptr, SIZE_MAX};
    return o;
}

void Animator::Start(ClipSet::const_iterator state) {
    state_ = state->first;
    stateKey_ = &state->first;
    clip_ = state->second;
    tracks_.assign(clip_->tracks.size(), {});
    frames_.assign(clip_->frames.size(), {});
    time_ = 0.0f;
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
    const auto it = states.find(state);
    if (it == states.end()) return;
    CapturePose();
    Start(it);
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
        if (auto* r = o->GetComponent<SpriteRenderer>(); r && p.hasSprite) {
            r->color.a = p.alpha;
            if (p.sprite.empty())
                r->sprite = nullptr;
            else
                r->SetSprite(p.sprite);
        }
    }
    state_.clear();
    stateKey_ = nullptr;
    clip_ = nullptr;
    time_ = 0.0f;
    if (const auto it = defaultState.empty() ? states.end() : states.find(defaultState); it != states.end()) {
        Start(it);
        Apply();
    }
}

void Animator::Fire(float from, float to) {
    if (!clip_) return;
    const auto clip = clip_;  // an event may switch the state; keep this clip alive meanwhile
    const std::string* state = stateKey_;
    for (auto& e : clip->events) {
        const bool hit = (e.time >= from && e.time < to) || (e.time == to && to >= clip->length && from < to);
        if (!hit) continue;
        object().SendOperation(e.operation);
        if (stateKey_ != state || !IsActive()) return;
    }
}

void Animator::Advance(float seconds) {
    if (state_.empty() && !defaultState.empty()) Play(defaultState);
    if (!clip_) return;
    const auto clip = clip_;
    const std::string* state = stateKey_;
    float dt = seconds * speed;
    if (dt <= 0.0f) return;
    if (clip->loop && clip->length > 0.0f) {
        float t = time_;
        // Each pass runs to the end of the clip at most; a long advance wraps a bounded number of times.
        for (int wraps = 0; dt > 0.0f && wraps < 1000; ++wraps) {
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
            if (stateKey_ != state) return;
        }
        time_ = t;
    } else {
        const float to = std::min(time_ + dt, clip->length);
        const float from = time_;
        time_ = to;
        Fire(from, to);
        if (stateKey_ != state) return;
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
    if (!clip_) return;
    const AnimClip& clip = *clip_;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        Bound& b = tracks_[i];
        SceneObject* o = Bind(b, track.target);
        if (!o) continue;
        const float v = Sample(track.keys, time_);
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
                if (b.renderer) b.renderer->color.a = v;
                break;
        }
        o->SetLocalPosition(p);
        o->SetLocalEulerAngles(e);
        o->SetLocalScale(s);
    }
    for (size_t i = 0; i < clip.frames.size(); ++i) {
        const AnimFrames& f = clip.frames[i];
        Bound& b = frames_[i];
        SpriteRenderer* r = Bind(b, f.target) ? b.renderer : nullptr;
        if (!r || f.frames.empty()) continue;
        size_t shown = 0;
        for (size_t k = 0; k < f.frames.size(); ++k)
            if (f.frames[k].first <= time_ + 1e-6f) shown = k;
        // The picture it put there itself for the same frame is still there: nothing to change.
        if (shown == b.frame && b.shown && r->sprite == b.shown) continue;
        const std::string& path = f.frames[shown].second;
        if (!r->sprite || r->sprite->path != path) r->SetSprite(path);
        b.frame = shown;
        b.shown = r->sprite;
    }
}

void AdvanceAnimators(const std::vector<Animator*>& animators, float dt) {
    const size_t n = animators.size();  // those made by an event start with the next frame
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators[i];
        if (a->enabled && EngineParts::Shown(a->object())) a->Advance(dt);
    }
}

}  // namespace fm
