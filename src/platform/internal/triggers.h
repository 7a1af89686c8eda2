// The engine's trigger areas: detection after each physics step, presses on world areas, overlap queries.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/trigger.h"

namespace fm {

class TriggerSystem {
  public:
    void Add(TriggerArea& a);
    // Forgets the areas of objects that are going in this sweep.
    void DropDestroyed();
    const std::vector<TriggerArea*>& areas() const { return areas_; }

    // After a physics step's calls: finds the overlapping pairs and makes the enter and stay calls.
    void Detect();
    // The area a press at `world` lands on: nearest the camera, the later one among equals; or null.
    TriggerArea* PressedAt(Vec2 world) const;
    int Overlap(const TriggerArea& area, const AreaFilter& filter, std::span<TriggerArea*> results) const;

  private:
    // Two areas by their registration numbers, a < b: the same pair in every step and every run.
    struct Pair {
        uint64_t a, b;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const = default;
    };
    // An area as the sweep sees it: its world box, and for a circle its centre and radius.
    struct SweepBox {
        TriggerArea* area;
        Vec2 min, max;
        Vec2 center;
        float radius;
        uint32_t category, mask;
    };
    static constexpr int kKinds = 32;  // one bit of `category` each
    void Refresh(SweepBox& b) const;
    void SortSweep(size_t sortedPart);
    void FindPairs();
    void Dispatch();

    std::vector<TriggerArea*> areas_;  // registration order
    uint64_t lastSeq_ = 0;
    std::vector<Pair> overlaps_;  // the pairs overlapping in the last step, sorted
    // The areas that meet some kind, kept sorted along x from step to step: objects move little between
    // two steps, so the order needs few changes.
    std::vector<SweepBox> sweep_;
    // Working lists, kept between steps so that a step allocates nothing once they have grown.
    std::vector<TriggerArea*> byRank_;
    std::vector<uint32_t> open_[kKinds];  // per kind: the areas behind the sweep line that may still reach it
    std::vector<uint64_t> hitRanks_;
    struct Hit {
        Pair key;
        TriggerArea* a;
        TriggerArea* b;
    };
    std::vector<Hit> hits_;
    std::vector<Pair> stepOverlaps_;
};

}  // namespace fm
