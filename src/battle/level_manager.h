// The battle's level controller, on the battle camera of every "Stage_N". It follows the hero with the
// camera, shakes it after an explosion, keeps the money counter and the progress arrow, opens the
// tutorial in mission 0 and the report when the battle ends.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class GameManager;
class TutorialScreen;

class LevelManager : public fm::Script {
  public:
    GameManager* GM = nullptr;
    fm::Ref<fm::SceneObject> arrow;   // runs along the progress bar
    fm::Ref<fm::SceneObject> player;  // the hero, whose x the camera follows
    fm::Vec3 camPos{0, 0, -10};       // x follows the hero, y carries the shake
    fm::Ref<fm::SceneObject> report;  // the report panel, hidden until the battle ends
    fm::Ref<fm::UIText> moneyNum;
    float maxDistance = 0;             // world x of the end line
    fm::Vec2 posArroow{0, -12};        // local position of the arrow; only x changes
    fm::Ref<TutorialScreen> tutorial;  // the tutorial panel (mission 0 only)
    float timer = 0;                   // game time at which the tutorial may open
    bool isShake = false;
    bool isFollow = true;
    float ang = 0;        // phase of the shake, radians
    float ampletuda = 0;  // amplitude of the shake, world units

    // The camera stops at the end line; the arrow spans local x 5 to 235 of the bar.
    static constexpr float kLead = 7.0f, kArrowStart = 5.0f, kArrowSpan = 230.0f;

    void OnCreated() override;
    void OnFirstFrame() override;
    // The battlefield's builder makes the controller before anything a mission places, so its frame
    // call comes first: the hero's position it hands on is this frame's for every enemy that aims.
    void OnFrame() override;

    void Start_follow();
    void Stop_follow();
    // Shows money already owned plus money earned in this battle.
    void UpdateMoney();
    // Starts a camera shake unless one is running.
    void Shake();
    // Ends the battle: the music fades, the battle stops and the report shows. Harmless when repeated.
    void OpenRepotr();
    // Forgets the active enemies; the report calls it before it leaves the battle.
    void Free_level();
    fm::Routine Progress();
    fm::Routine Tutorial();

  private:
    // GameManager.playerPos, where the enemies aim: a little below the hero's centre, while he stands.
    void HandOnHeroPosition();
};
