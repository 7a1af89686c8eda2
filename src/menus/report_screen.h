// The mission report, a panel of every battle scene. The level controller shows it when the battle is
// over; it banks the mission's money, shows the mission, the share of enemies killed and the reward,
// counts the mission's experience into the hero's with an animated bar (a star for every level
// gained), advances the mission counter if the mission was won, saves, and waits for a tap that leads
// to the map, or to the ending after the last mission. All that the count will reach is saved as the
// report opens, so quitting during the count loses nothing of the mission.
//
// Everything here is counted in frames: after a quit from the pause screen the time scale is still 0.
// Beside the documents' report it tells how the mission ended (won, lost, left) with a call of its own,
// and it takes no tap in its first second: a press meant for the battle must not dismiss it unread.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace fm {
class Image;
class UIText;
}  // namespace fm

class GameManager;

// How a mission ended: past the end line, fallen, or left from the pause screen.
enum class MissionOutcome { Won, Lost, Left };
MissionOutcome OutcomeOf(const GameManager& gm);
// The report's call for each outcome, by sound id.
int OutcomeSound(MissionOutcome outcome);

class ReportScreen : public fm::Script {
  public:
    GameManager* GM = nullptr;        // taken each time the report is shown
    fm::Ref<fm::Image> back;          // the dimmer behind the panel, faded in to translucent black
    fm::Color color{0, 0, 0, 1};      // the dimmer's colour while unfolding, the tap label's afterwards
    fm::Ref<fm::SceneObject> panel;   // unfolds horizontally
    fm::Ref<fm::SceneObject> tapObj;  // holder of the tap label, hidden until the count is done
    fm::Ref<fm::UIText> reportTxt;
    fm::Ref<fm::UIText> missionTxt;  // content: never written here
    fm::Ref<fm::UIText> stageTxt;
    fm::Ref<fm::UIText> completedTxt;
    fm::Ref<fm::UIText> rewardTxt;
    fm::Ref<fm::UIText> missionNum;    // content: never written here
    fm::Ref<fm::UIText> stageNum;      // the mission just played, from 1
    fm::Ref<fm::UIText> completedNum;  // share of enemies killed, "77%"
    fm::Ref<fm::UIText> rewardNum;     // money earned in the mission
    fm::Ref<fm::UIText> levelTxt;
    fm::Ref<fm::UIText> levelNum;   // hero level, two digits at least
    fm::Ref<fm::UIText> tapTxt;     // blinks once the count is done
    fm::Ref<fm::SceneObject> line;  // the experience bar: its local x scale is the filled share 0..1
    fm::Vec2 scaleVec2{0, 1};
    fm::Vec2 scalePanelVec2{0, 1};
    bool isEnd = false;                             // the count is done: a press leaves the report
    bool isColor = false;                           // the tap label is fading out
    int state = 0;                                  // 0 unfold, 1 count experience, 2 wait for a tap
    int maxExp = 0;                                 // experience that completes the current hero level
    int stepExp = 0;                                // experience moved per frame
    MissionOutcome outcome = MissionOutcome::Left;  // found when the report is shown
    float shownAt = 0;                              // unscaled seconds, when the report was shown

    // A tap sooner than this after the report is shown is not taken: the finger was meant for the battle.
    static constexpr float kTapGuard = 1.0f;

    // The opening steps, each time the report is shown.
    void OnShown() override;
    void OnFrame() override;
    // The tap: once the count is done, off to the map (or the ending).
    void OnPress() override;

    void CalculateExp();
    void Translate();

  private:
    void SaveOutcome();
    void Unfold();
    void Count();
    void Blink();
};
