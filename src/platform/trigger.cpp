#include "platform/trigger.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/engine.h"
#include "platform/internal/engine_parts.h"

namespace fm {

Vec2 TriggerArea::WorldCenter() const {
    const Vec3 s = object().lossyScale();
    return object().position().XY() + Vec2{offset.x * s.x, offset.y * s.y};
}

void BoxArea::Bounds(Vec2& min, Vec2& max) const {
    const Vec3 s = object().lossyScale();
    // Absolute values keep min from exceeding max on a mirrored object, which std::clamp in the
    // circle tests needs: size 2 at scale -3 gives a half width of 3.
    const Vec2 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
    const Vec2 c = WorldCenter();
    min = c - half;
    max = c + half;
}

bool BoxArea::ContainsPoint(Vec2 p) const {
    Vec2 mn, mx;
    Bounds(mn, mx);
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

float CircleArea::WorldRadius() const {
    const Vec3 s = object().lossyScale();
    // A circle stays a circle under uneven scale, and the larger axis decides: radius 0.5 at scale
    // (2, -3) gives 1.5.
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

void CircleArea::Bounds(Vec2& min, Vec2& max) const {
    const float r = WorldRadius();
    const Vec2 c = WorldCenter();
    min = c - Vec2{r, r};
    max = c + Vec2{r, r};
}

bool CircleArea::ContainsPoint(Vec2 p) const {
    return Distance(p, WorldCenter()) <= WorldRadius();
}

bool TriggerArea::Overlaps(const TriggerArea& other) const {
    auto* c1 = circle_ ? static_cast<const CircleArea*>(this) : nullptr;
    auto* c2 = other.circle_ ? static_cast<const CircleArea*>(&other) : nullptr;
    if (c1 && c2)
        return Distance(c1->WorldCenter(), c2->WorldCenter()) <= c1->WorldRadius() + c2->WorldRadius();
    if (c1 || c2) {
        const CircleArea* c = c1 ? c1 : c2;
        const TriggerArea* box = c1 ? &other : this;
        Vec2 mn, mx;
        box->Bounds(mn, mx);
        const Vec2 p = c->WorldCenter();
        // The box's point closest to the circle; a centre inside the box is its own nearest point,
        // at distance 0. For a box from (0, 0) to (2, 2) and a centre at (3, 1) it is (2, 1), so
        // radius 1 just touches, which counts.
        const Vec2 nearest{std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y)};
        return Distance(p, nearest) <= c->WorldRadius();
    }
    Vec2 a0, a1, b0, b1;
    Bounds(a0, a1);
    other.Bounds(b0, b1);
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
}

int OverlapArea(const TriggerArea& area, const AreaFilter& filter, std::span<TriggerArea*> results) {
    return Parts().triggers.Overlap(area, filter, results);
}

// ---- the trigger system

void TriggerSystem::Add(TriggerArea& a) {
    a.seq_ = ++lastSeq_;
    areas_.push_back(&a);
}

void TriggerSystem::DropDestroyed() {
    std::erase_if(areas_, [](const TriggerArea* a) { return a->object().destroyRequested(); });
    std::erase_if(sweep_, [](const SweepBox& b) { return b.area->object().destroyRequested(); });
}

int TriggerSystem::Overlap(const TriggerArea& area, const AreaFilter& filter,
                           std::span<TriggerArea*> results) const {
    int n = 0;
    for (auto* other : areas_) {
        // Stops once the span is full, so the results are the earliest registered matches, not the
        // nearest; an empty span gives 0.
        if (n == static_cast<int>(results.size())) break;
        if (other == &area || !other->IsActive() || &other->object() == &area.object()) continue;
        if (other->object().destroyRequested()) continue;  // gone at the end of the frame: hit once only
        if (other->pressOnly) continue;
        if (filter.accepts && !filter.accepts(*other)) continue;
        if (area.Overlaps(*other)) results[static_cast<size_t>(n++)] = other;
    }
    return n;
}

TriggerArea* TriggerSystem::PressedAt(Vec2 world) const {
    TriggerArea* best = nullptr;
    float bestZ = 0;
    for (auto* a : areas_) {
        // Areas with pressOnly set are not skipped here, unlike in Overlap and Detect.
        if (!a->IsActive() || !EngineParts::Placed(a->object()) || !a->ContainsPoint(world)) continue;
        const float z = a->object().position().z;
        // Nearest the camera wins (smaller z); among equals the later one, drawn on top.
        if (!best || z < bestZ || (z == bestZ && a->seq_ > best->seq_)) {
            best = a;
            bestZ = z;
        }
    }
    return best;
}

namespace {
// Takes part in this step's detection.
bool TakesPart(const TriggerArea* a) {
    const SceneObject& o = a->object();
    return a->enabled && !a->pressOnly && EngineParts::Shown(o) && !o.destroyRequested();
}
// Takes part and can meet something: an area that meets no kind, or is of none, is left out of the sweep.
bool Sweeps(const TriggerArea* a) {
    return a->category != 0 && a->mask != 0 && TakesPart(a);
}
uint32_t LowestBit(uint32_t bits) {
    return bits & (~bits + 1);
}
}  // namespace

void TriggerSystem::Refresh(SweepBox& b) const {
    TriggerArea* a = b.area;
    b.category = a->category;
    b.mask = a->mask;
    if (a->circle_) {
        // The same values CircleArea::Bounds and TriggerArea::Overlaps work out, taken once.
        const auto* c = static_cast<const CircleArea*>(a);
        b.radius = c->WorldRadius();
        b.center = c->WorldCenter();
        b.min = b.center - Vec2{b.radius, b.radius};
        b.max = b.center + Vec2{b.radius, b.radius};
    } else {
        a->Bounds(b.min, b.max);
    }
}

// Sorts the sweep list on x (then registration): `sortedPart` first entries are in last step's order,
// nearly sorted, which an insertion sort puts right in a pass; the rest are new, sorted apart and merged in.
void TriggerSystem::SortSweep(size_t sortedPart) {
    auto before = [](const SweepBox& l, const SweepBox& r) {
        return l.min.x != r.min.x ? l.min.x < r.min.x : l.area->seq_ < r.area->seq_;
    };
    const auto mid = sweep_.begin() + static_cast<std::ptrdiff_t>(sortedPart);
    // Many moves mean the order changed a lot (a crowd that scattered): a full sort is cheaper then.
    size_t moves = 0;
    const size_t budget = 8 * sortedPart + 64;
    for (size_t i = 1; i < sortedPart && moves <= budget; ++i) {
        const SweepBox b = sweep_[i];
        size_t j = i;
        for (; j > 0 && before(b, sweep_[j - 1]); --j) sweep_[j] = sweep_[j - 1];
        sweep_[j] = b;
        moves += i - j;
    }
    if (moves > budget) std::sort(sweep_.begin(), mid, before);
    std::sort(mid, sweep_.end(), before);
    std::inplace_merge(sweep_.begin(), mid, sweep_.end(), before);
}

void TriggerSystem::Detect() {
    // Ranks in registration order among the areas that take part: two ranks in one integer sort the
    // pairs into the order of their calls.
    byRank_.clear();
    const size_t kept = sweep_.size();
    for (auto* a : areas_) {
        if (!Sweeps(a)) {
            a->rank_ = UINT32_MAX;
            continue;
        }
        a->rank_ = static_cast<uint32_t>(byRank_.size());
        byRank_.push_back(a);
        if (!a->swept_) {
            a->swept_ = true;
            sweep_.push_back({a, {}, {}, {}, 0.0f, 0, 0});
        }
    }
    // Last step's areas that still take part keep their place; their boxes and the new ones are taken now.
    // A box that is not a number anywhere (a position gone wrong) overlaps nothing and is left out.
    size_t sortedPart = 0, w = 0;
    for (size_t r = 0; r < sweep_.size(); ++r) {
        SweepBox b = sweep_[r];
        if (b.area->rank_ == UINT32_MAX) {
            b.area->swept_ = false;
            continue;
        }
        Refresh(b);
        if (!(b.min.x <= b.max.x && b.min.y <= b.max.y)) {
            b.area->swept_ = false;
            continue;
        }
        if (r < kept) ++sortedPart;
        sweep_[w++] = b;
    }
    sweep_.resize(w);
    SortSweep(sortedPart);
    FindPairs();
    std::sort(hitRanks_.begin(), hitRanks_.end());
    hits_.clear();
    stepOverlaps_.clear();
    for (uint64_t r : hitRanks_) {
        TriggerArea* a = byRank_[r >> 32];
        TriggerArea* b = byRank_[r & 0xffffffffu];
        hits_.push_back({{a->seq_, b->seq_}, a, b});
        stepOverlaps_.push_back({a->seq_, b->seq_});
    }
    Dispatch();
    overlaps_.swap(stepOverlaps_);
}

// Sweeps the sorted list once. Each area is held, per kind it is of, in that kind's open list while its
// box can still reach the areas that come after it; an area looks only into the open lists of the kinds
// it meets. So a crowd of one kind that meets only a few others costs a look per area and per real
// meeting, never a look per pair of the crowd.
void TriggerSystem::FindPairs() {
    // The exact test of TriggerArea::Overlaps; the boxes' own overlap is already known here.
    auto overlap = [](const SweepBox& p, const SweepBox& q) {
        const bool pc = p.area->circle_, qc = q.area->circle_;
        if (pc && qc) return Distance(p.center, q.center) <= p.radius + q.radius;
        if (!pc && !qc) return true;
        const SweepBox& c = pc ? p : q;
        const SweepBox& box = pc ? q : p;
        const Vec2 nearest{std::clamp(c.center.x, box.min.x, box.max.x),
                           std::clamp(c.center.y, box.min.y, box.max.y)};
        return Distance(c.center, nearest) <= c.radius;
    };
    uint32_t present = 0;
    for (const SweepBox& b : sweep_) present |= b.category;
    for (int k = 0; k < kKinds; ++k) open_[k].clear();
    hitRanks_.clear();
    for (size_t i = 0; i < sweep_.size(); ++i) {
        const SweepBox& p = sweep_[i];
        for (uint32_t kinds = p.mask & present; kinds != 0; kinds &= kinds - 1) {
            const uint32_t kind = LowestBit(kinds);
            std::vector<uint32_t>& open = open_[std::countr_zero(kind)];
            for (size_t k = 0; k < open.size();) {
                const SweepBox& q = sweep_[open[k]];
                if (q.max.x < p.min.x) {  // behind the sweep line for good: no later area reaches it
                    open[k] = open.back();
                    open.pop_back();
                    continue;
                }
                ++k;
                // A pair of areas of several kinds is looked at through the lowest kind they share.
                if (LowestBit(q.category & p.mask) != kind || (q.mask & p.category) == 0) continue;
                if (q.min.y > p.max.y || p.min.y > q.max.y) continue;
                if (&p.area->object() == &q.area->object()) continue;
                if (!overlap(p, q)) continue;
                const uint64_t lo = std::min(p.area->rank_, q.area->rank_),
                               hi = std::max(p.area->rank_, q.area->rank_);
                hitRanks_.push_back(lo << 32 | hi);
            }
        }
        for (uint32_t kinds = p.category; kinds != 0; kinds &= kinds - 1)
            open_[std::countr_zero(kinds)].push_back(static_cast<uint32_t>(i));
    }
}

void TriggerSystem::Dispatch() {
    // Calls run after detection; an area whose object was destroyed or switched off in between is skipped
    // (a bullet that destroys what it hit, and itself, hits nothing else).
    const EngineParts& parts = Parts();
    size_t last = 0;  // both lists are sorted: walk the last step's pairs alongside
    for (auto& h : hits_) {
        while (last < overlaps_.size() && overlaps_[last] < h.key) ++last;
        // With (1,2) and (1,4) last step and (1,3) and (1,4) now, the walk stops at (1,4) for
        // (1,3), which has therefore entered, then finds (1,4) equal, which just stays.
        const bool entered = last == overlaps_.size() || !(overlaps_[last] == h.key);
        SceneObject &oa = h.a->object(), &ob = h.b->object();
        const ObjectId ia = oa.id(), ib = ob.id();
        // The ids are looked up before TakesPart, which reads through the area pointers and must
        // not do so once an object is gone. The check is repeated before each script call, as the
        // previous call may have destroyed or disabled something.
        auto live = [&] { return parts.LookUp(ia) && parts.LookUp(ib) && TakesPart(h.a) && TakesPart(h.b); };
        if (entered) {
            if (!live()) continue;
            EngineParts::EachScript(oa, [&](Script& s) {
                if (s.enabled && live()) s.OnTriggerEnter(*h.b);
            });
            EngineParts::EachScript(ob, [&](Script& s) {
                if (s.enabled && live()) s.OnTriggerEnter(*h.a);
            });
        }
        // A new pair gets its stay call in the same step, unless an enter call has ended it.
        if (!live()) continue;
        EngineParts::EachScript(oa, [&](Script& s) {
            if (s.enabled && live()) s.OnTriggerStay(*h.b);
        });
        EngineParts::EachScript(ob, [&](Script& s) {
            if (s.enabled && live()) s.OnTriggerStay(*h.a);
        });
    }
}

}  // namespace fm
