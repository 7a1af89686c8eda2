// 2D trigger areas: boxes and circles in world space. There are no rigid bodies: areas only report
// overlaps. Scale applies to an area, rotation does not.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/math.h"
#include "platform/object.h"

namespace fm {

class TriggerArea : public Component {
  public:
    Vec2 offset;  // from the object's position, in local units
    // What kind of area this is and the kinds it meets, one bit a kind (the content names them): two
    // areas overlap, with their enter and stay calls, only when each is of a kind the other meets. A pair
    // that cannot meet is never looked at. By default an area is of the first kind and meets every kind;
    // one that meets no kind is in no overlap at all. Overlap queries see every kind.
    uint32_t category = 1;
    uint32_t mask = ~0u;
    // Takes presses only: never part of overlaps or overlap queries (a press field over the whole view).
    bool pressOnly = false;
    // The area in world space: its box (for circles, the bounding box).
    virtual void Bounds(Vec2& min, Vec2& max) const = 0;
    virtual bool ContainsPoint(Vec2 p) const = 0;
    bool Overlaps(const TriggerArea& other) const;
    Vec2 WorldCenter() const;

  protected:
    bool circle_ = false;  // a CircleArea: the shape test needs no dynamic_cast

  private:
    friend class TriggerSystem;
    uint64_t seq_ = 0;    // registration order: keeps dispatch order the same from run to run
    uint32_t rank_ = 0;   // place in registration order among the areas of this step's sweep
    bool swept_ = false;  // in the trigger system's sweep list
};

class BoxArea : public TriggerArea {
  public:
    Vec2 size{1, 1};
    void Bounds(Vec2& min, Vec2& max) const override;
    bool ContainsPoint(Vec2 p) const override;
};

class CircleArea : public TriggerArea {
  public:
    CircleArea() { circle_ = true; }
    float radius = 0.5f;
    float WorldRadius() const;
    void Bounds(Vec2& min, Vec2& max) const override;
    bool ContainsPoint(Vec2 p) const override;
};

// Which areas an overlap query reports.
struct AreaFilter {
    std::function<bool(const TriggerArea&)> accepts;
    static AreaFilter AcceptAll() { return {}; }
};

// Fills `results` with the enabled areas on shown objects that overlap `area` (itself and the areas of
// objects destroyed in this frame excluded), at most as many as fit; returns how many it filled.
int OverlapArea(const TriggerArea& area, const AreaFilter& filter, std::span<TriggerArea*> results);

}  // namespace fm
