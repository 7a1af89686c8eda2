// The grenade button of the battle HUD and what it throws. A press on the button starts aiming: while
// the finger is held an arc from the hero and a target cross follow it; letting go throws a grenade
// along the arc, unless the target is below the ground line. The grenade flies for just under a second,
// spinning, and bursts at the target's x, hurting every enemy in its blast. A mission carries
// equipment level + 1 grenades; none at all until the grenade upgrade is bought.
#pragma once

#include <array>

#include "abilities/ability_slot.h"
#include "abilities/throw_aim.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/trigger.h"
#include "platform/ui.h"

class GameManager;
class SoundManager;
class Player;
class TrajectoryGrenade;

class AbilityGrenade : public fm::Script {
  public:
    GameManager* GM = nullptr;
    SoundManager* SM = nullptr;
    bool isAvaliable = false;  // it can still start a throw
    bool isTrace = false;      // aiming: the arc is shown and follows the finger
    fm::Ref<fm::UIText> numTxt;
    int num = 0;  // grenades left in this mission
    fm::Ref<TrajectoryGrenade> trajectoryGrenade;
    fm::Ref<Player> hero;  // the throw starts at his position
    fm::Ref<fm::Image> icon;
    fm::Template grenade;   // carries a Grenade
    fm::Vec3 mouseInWorld;  // the target under the finger while aiming
    fm::Ref<fm::Camera> mainCamera;

    static constexpr int kSlot = SlotIndex(Slot::Grenade);  // upgradeArr slot and icon slot
    static constexpr int kAmmoSlot = 5;

    void OnFirstFrame() override;
    void OnFrame() override;
    // A press on the button.
    void OnPress() override { InitTrace(); }

    // Starts aiming when a grenade is left and no aiming is under way.
    void InitTrace();

  private:
    AbilitySlot ability_{Slot::Grenade, isAvaliable, icon, numTxt};
    ThrowAim aim_{isTrace, [this] { return Mark(); }};
    fm::SceneObject* Mark() const;
};

// The arc shown while aiming: up to 30 points from just right of the thrower towards the target, ending
// where the arc comes back down to his height, and the cross on the target.
class TrajectoryGrenade : public fm::Script {
  public:
    fm::Ref<fm::LineRenderer> lineRenderer;
    std::array<fm::Vec3, 30> points{};
    float a = 0, b = 0, c = 0;
    float dx = 0;      // running x while the points are placed
    float speed = 10;  // finish x - start x
    fm::Ref<fm::SceneObject> cross;
    // Content: a darker, wider line drawn under the arc with the same points, so it reads on any sky.
    fm::Ref<fm::LineRenderer> shadow;

    void OnFirstFrame() override;
    void ShowTrajectory(fm::Vec3 start, fm::Vec3 finish);
};

// A thrown grenade, a copy of the button's template. Its own trigger area is the blast.
class Grenade : public fm::Script {
  public:
    fm::Ref<fm::SpriteRenderer> img;
    float a = 0, b = 0, c = 0;
    float dx = 0;      // current x along the flight
    float speed = 10;  // units per second across: finish x - start x
    float stopX = 0;   // it bursts once dx reaches this
    fm::Vec3 posVec3;  // where it is drawn; z 1
    fm::Template explosionPref;
    fm::Ref<fm::TriggerArea> col;
    std::array<fm::TriggerArea*, 5> colliders{};
    fm::AreaFilter contactFilter = fm::AreaFilter::AcceptAll();

    // Called once, right after the copy is made; the grenade's first frame places it.
    void Init(fm::Vec3 start, fm::Vec3 finish);
    void OnFrame() override;

  private:
    void Explode();
};
