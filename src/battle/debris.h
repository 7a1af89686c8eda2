// The things the pool hands out: floating damage numbers, coins that flutter down, and bones and skulls
// that bounce to rest. Each starts from a clean state every time it is handed out and hides itself when
// it is done, which gives it back to the pool.
#pragma once

#include "platform/animator.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

class GameManager;
class Player;

// A number that floats up by one unit over a second of game time, then hides. It shows the sum of the
// hits it has taken in (the pool adds a hit that lands on the same spot at once), keeps inside the view,
// and a number of the hero's own keeps beside him as he walks.
class PopDamage : public fm::Script {
  public:
    fm::Ref<fm::WorldText> txt;  // from its own object tree when it is created
    int value = 0;               // what it shows
    float shownAt = 0;           // game time it was handed out
    fm::Vec2 startAt;            // where its text was when it was handed out
    fm::Vec2 spot;               // where its hit landed, before it was moved aside
    fm::Ref<Player> follow;      // the hero, for his own numbers: they keep beside him while he stands
    float followX = 0;           // its x from his

    void OnCreated() override;
    void OnFrame() override;
    void Init(int n);
    // Another hit taken into this number.
    void Add(int n);
    void Free();
    // Where its text is, world units.
    fm::Vec2 TextAt() const;
    int Chars() const;
    float FontSize() const;

  private:
    void Show();
};

// A coin thrown up from a killed enemy; it flutters down to the ground line and lies there for the rest
// of its ten seconds. It moves every frame, also while the battle is paused.
class Money : public fm::Script {
  public:
    GameManager* GM = nullptr;
    float speedX = 0, speedY = 0, gravX = 0, gravY = 0;  // units per frame, and per frame squared
    float angle = 0;                                     // phase of the flutter, radians
    float ampl = 0;                                      // drawn but not used by the motion
    float posX = 0;                                      // x about which it flutters
    float time = 0;                                      // game time at which it goes
    bool isRight = true;
    fm::Vec3 posVec3, rotationVec3;  // rotation in degrees per frame
    int state = 0;                   // 1 rising, 2 fluttering down, 3 lying
    fm::Ref<fm::Animator> clip;      // spins while it flies

    void OnCreated() override;
    void Init();
    void OnFrame() override;
};

// A bone or a skull thrown up from a killed enemy; it bounces on the ground line and comes to rest on
// its fourth touch. It stands still while the battle is stopped and goes after five seconds of game time.
class GravityObject : public fm::Script {
  public:
    GameManager* GM = nullptr;
    float speedX = 0, speedY = 0, gravX = 0, gravY = 0, jumpY = 0;  // units per physics step
    float time = 0;                                                 // game time at which it goes
    bool isRight = true, isMove = false;
    fm::Vec3 posVec3, rotationVec3;  // rotation in degrees per step

    void OnCreated() override;
    void Init();
    void OnStep() override;
};

// Gives a bone one of the five bone pictures.
class Bone : public fm::Script {
  public:
    fm::Ref<fm::SpriteRenderer> sprite;
    void Init();
};
