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
    // An area as this step's sweep sees it: its world box, and for a circle its centre and radius.
    struct SweepBox {
        TriggerArea* area;
        Vec2 min, max;
        Vec2 center;
        float radius;
        uint32_t rank;  // place in registration order among this step's areas
    };
    struct Hit {
        Pair key;
        TriggerArea* a;
        TriggerArea* b;
    };
    void Dispatch();

    std::vector<TriggerArea*> areas_;  // registration order
    uint64_t lastSeq_ = 0;
    std::vector<Pair> overlaps_;  // the pairs overlapping in the last step, sorted
    // Working lists, kept between steps so that a step allocates nothing once they have grown.
    std::vector<SweepBox> sweep_;
    std::vector<TriggerArea*> byRank_;
    std::vector<uint64_t> hitRanks_;
    std::vector<Hit> hits_;
    std::vector<Pair> stepOverlaps_;
};

}  // namespace fm
