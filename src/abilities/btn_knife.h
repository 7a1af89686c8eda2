// The knife button of the battle HUD and the knives it throws. A press on the button starts aiming: while
// the finger is held a straight line from the hero and a mark follow it; letting go throws a knife along
// the line, unless the target is below the ground line. The knife flies straight, spinning, and is
// harmless until it has come within half a unit of the target; from then on the first enemy it touches
// takes the knife's damage, and an electric switch box it touches is switched off (the only way the hero
// has of switching off a barrier). A mission carries equipment level + 1 knives, the first mission 99
// that never run out.
#pragma once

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
class TraectoryKnife;

class BtnKnife : public fm::Script {
  public:
    GameManager* GM = nullptr;
    SoundManager* SM = nullptr;
    fm::Ref<fm::UIText> numTxt;
    int num = 0;  // knives left in this mission
    bool isAvaliable = false;
    bool isTrace = false;  // aiming
    fm::Ref<TraectoryKnife> trajectoryKnife;
    fm::Ref<Player> hero;  // the throw starts at his position
    fm::Template knife;    // carries a Knif
    fm::Vec3 mouseInWorld;
    fm::Ref<fm::Camera> mainCamera;
    fm::Ref<fm::Image> icon;

    static constexpr int kSlot = SlotIndex(Slot::Knife);  // upgradeArr slot and icon slot
    static constexpr int kAmmoSlot = 2;
    static constexpr int kTutorialKnives = 99;  // the first mission's, which never run out

    void OnFirstFrame() override;
    void OnFrame() override;
    // A press on the button.
    void OnPress() override { InitTrace(); }

    // Starts aiming when a knife is left and no aiming is under way.
    void InitTrace();

  private:
    AbilitySlot ability_{Slot::Knife, isAvaliable, icon, numTxt};
    ThrowAim aim_{isTrace, [this] { return Mark(); }};
    fm::SceneObject* Mark() const;
};

// The straight line shown while aiming, from the hero to the target, and the mark on the target.
class TraectoryKnife : public fm::Script {
  public:
    fm::Ref<fm::LineRenderer> lineRenderer;
    fm::Ref<fm::SceneObject> aim;
    // Content: a darker, wider line drawn under it with the same two points.
    fm::Ref<fm::LineRenderer> shadow;

    void OnFirstFrame() override;
    void ShowTrajectory(fm::Vec2 start, fm::Vec2 finish);
};

// A thrown knife, a copy of the button's template: 0.3 units a physics step in a straight line, its
// picture spinning 30 degrees a step. One thrown down past its target sticks in the ground where its line
// meets it (armed, as it is past the target) until its time is out.
class Knif : public fm::Script {
  public:
    fm::Ref<fm::SpriteRenderer> img;
    fm::Vec2 direction;  // unit vector from the start to the target
    fm::Vec2 finish;     // the target
    fm::Vec3 rotation{0, 0, -30};
    fm::Ref<fm::SceneObject> sprite;  // the spinning child that carries the picture
    bool isActive = false;            // within half a unit of the target once: it can hit
    float timer = 0;                  // game time after which an active knife goes: throw time + 2
    bool isStuck = false;             // it has met the ground, where it stays, point first, until it goes

    static constexpr float kStep = 0.3f;        // units per physics step
    static constexpr float kArming = 0.5f;      // it can hit from this near the target on
    static constexpr float kSamePlace = 1e-3f;  // a target this near its start is its start
    static constexpr float kLifetime = 2.0f;    // seconds after the throw

    // Called once, right after the copy is made.
    void Init(fm::Vec3 _start, fm::Vec3 _finish);
    void OnStep() override;
    void OnTriggerStay(fm::TriggerArea& other) override;
    void Free();

  private:
    void Fly();
};
