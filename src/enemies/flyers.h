// Flyers: they hover on an upright figure-eight, 3 units wide and high, about where they were placed.
// Killed, the machine loses its crew and rises away out of the view. The boss also moves between fixed
// points as it loses hit points, out of the fight while it flies.
#pragma once

#include <vector>

#include "enemies/machine_gunners.h"

// A light helicopter with a door gunner: single shots.
class En_22 : public E_Base {
  public:
    fm::Ref<fm::SceneObject> leg;
    float posX = 0, posY = 0;  // the middle of its figure-eight
    float ang1 = 0, ang2 = 0;  // radians, growing per frame
    fm::Vec2 posHelic;

    void ExtraInit() override;
    void Attack() override;
    void Die() override;
};

// The gunship: bursts at the hero, and at 80, 60, 40 and 20 % of its hit points flies to the next of
// its points.
class Boss : public En_Machingun {
  public:
    fm::Ref<fm::SceneObject> leg;
    float posX = 0, posY = 0;  // the middle of its figure-eight
    float ang1 = 0, ang2 = 0;  // radians, growing per frame
    fm::Vec2 posHelic;
    int numPoz = 0;                                // the point it is at or flying to
    std::vector<fm::Ref<fm::SceneObject>> posArr;  // its points; the first is never read

    void ExtraInit() override;
    void Aiming() override;
    void Attack() override;
    void PlayAnimation() override;
    void Die() override;
    // The flight to the next point is over: it may fight again.
    void StopMove();
};
