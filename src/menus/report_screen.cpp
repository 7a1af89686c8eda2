#include "menus/report_screen.h"

#include <string>

#include "audio/sound_manager.h"
#include "battle/level_manager.h"
#include "battle/player.h"
#include "core/campaign.h"
#include "core/game_manager.h"
#include "core/texts.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {

void Set(const fm::Ref<fm::UIText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// A UI element's scale: z has no meaning on a canvas and stays 1.
void ScaleX(const fm::Ref<fm::SceneObject>& o, fm::Vec2 s) {
    if (o) o->SetLocalScale({s.x, s.y, 1});
}

// The experience that completes hero level `level`, and what the bar moves of it a frame.
int MaxExpOf(int level) {
    return level * 1500 - 1000;
}
int StepExpOf(int maxExp) {
    return maxExp < 90 ? 1 : maxExp / 90;
}

// One frame's step of the count: up to `stepExp` of the mission's experience into the hero's. True when
// that completes the level: what lies beyond its end is dropped; what still waits in freeExp counts on.
bool CountStep(GameManager& gm, int maxExp, int stepExp) {
    if (gm.freeExp > stepExp) {
        gm.freeExp -= stepExp;
        gm.herExp += stepExp;
    } else {
        gm.herExp += gm.freeExp;
        gm.freeExp = 0;
    }
    if (gm.herExp < maxExp) return false;
    gm.herLevel += 1;
    gm.herExp = 0;
    gm.stars += 1;
    return true;
}

}  // namespace

MissionOutcome OutcomeOf(const GameManager& gm) {
    if (gm.isStageComplete) return MissionOutcome::Won;
    if (gm.player && !gm.player->isAlive) return MissionOutcome::Lost;
    return MissionOutcome::Left;
}

int OutcomeSound(MissionOutcome outcome) {
    switch (outcome) {
        case MissionOutcome::Won:
            return SoundId(Sound::MissionWon);
        case MissionOutcome::Lost:
            return SoundId(Sound::MissionLost);
        default:
            return SoundId(Sound::MissionLeft);
    }
}

void ReportScreen::OnShown() {
    GM = GameManager::instance;
    color.a = 0;
    ScaleX(panel, scalePanelVec2);
    shownAt = fm::Time::unscaledTime();
    if (!GM) return;
    outcome = OutcomeOf(*GM);
    // The priority channel: the shots still sounding in the battle cannot cut it off.
    if (SoundManager::instance) SoundManager::instance->PlaySuperSound(OutcomeSound(outcome));
    Set(stageNum, std::to_string(MissionToPlay(GM->curLevel) + 1));
    int percent = 0;
    if (GM->max_enemies != 0)
        percent = static_cast<int>(static_cast<float>(GM->cur_enemies) / static_cast<float>(GM->max_enemies) *
                                   100.0f);
    Set(completedNum, std::to_string(percent) + "%");
    Set(rewardNum, std::to_string(GM->cur_money));
    // Banked at once, won or lost.
    GM->total_money += GM->cur_money;
    GM->cur_money = 0;
    CalculateExp();
    Translate();
    if (tapObj) tapObj->SetActive(false);
    SaveOutcome();
}

// The bar counts on in memory, frame by frame, but what it will reach is saved now, with the banked
// money: quitting at any moment of the report keeps all of the mission, and the save at the end of the
// count writes the same again, so nothing is lost and nothing counts twice.
void ReportScreen::SaveOutcome() {
    GameManager& gm = *GM;
    const int freeExp = gm.freeExp, herExp = gm.herExp, herLevel = gm.herLevel, stars = gm.stars,
              curLevel = gm.curLevel;
    int max = MaxExpOf(gm.herLevel);
    while (gm.freeExp > 0)
        if (CountStep(gm, max, StepExpOf(max))) max = MaxExpOf(gm.herLevel);
    if (gm.isStageComplete && !isEnd && gm.curLevel < kMissionCount) gm.curLevel += 1;
    gm.SaveData();
    gm.freeExp = freeExp;
    gm.herExp = herExp;
    gm.herLevel = herLevel;
    gm.stars = stars;
    gm.curLevel = curLevel;
}

void ReportScreen::CalculateExp() {
    if (!GM) return;
    maxExp = MaxExpOf(GM->herLevel);
    stepExp = StepExpOf(maxExp);
    scaleVec2.x = static_cast<float>(GM->herExp) / static_cast<float>(maxExp);
    ScaleX(line, scaleVec2);
    Set(levelNum, (GM->herLevel <= 9 ? "0" : "") + std::to_string(GM->herLevel));
}

void ReportScreen::OnFrame() {
    if (!GM) return;
    switch (state) {
        case 0:
            Unfold();
            break;
        case 1:
            Count();
            break;
        default:
            Blink();
            break;
    }
}

void ReportScreen::Unfold() {
    if (color.a < 0.7f) {
        color.a += 0.03f;
        if (back) back->color = color;
    }
    if (scalePanelVec2.x < 1) {
        scalePanelVec2.x += 0.1f;
        ScaleX(panel, scalePanelVec2);
    } else {
        // Reached on the call after the panel is at full width, about the eleventh; the dimmer
        // keeps its alpha from here on.
        state = 1;
    }
}

void ReportScreen::Count() {
    if (GM->freeExp <= 0) {
        color = {1, 1, 1, 0};
        if (tapTxt) tapTxt->color = color;
        if (tapObj) tapObj->SetActive(true);
        state = 2;
        // The last battle played again after the campaign leaves the count of missions won as it is.
        if (GM->isStageComplete && GM->curLevel < kMissionCount) GM->curLevel += 1;
        isEnd = true;
        GM->SaveData();
        return;
    }
    if (CountStep(*GM, maxExp, stepExp)) {
        CalculateExp();  // the bar restarts empty
        return;
    }
    scaleVec2.x = static_cast<float>(GM->herExp) / static_cast<float>(maxExp);
    ScaleX(line, scaleVec2);
}

// Alpha runs up and down between 0 and 1, about 34 frames each way; isColor flips on a frame of
// its own at each end.
void ReportScreen::Blink() {
    if (isColor) {
        if (color.a > 0) {
            color.a -= 0.03f;
        } else {
            isColor = false;
            return;
        }
    } else {
        if (color.a < 1) {
            color.a += 0.03f;
        } else {
            isColor = true;
            return;
        }
    }
    if (tapTxt) tapTxt->color = color;
}

void ReportScreen::OnPress() {
    if (!isEnd || !GM) return;
    if (fm::Time::unscaledTime() - shownAt < kTapGuard) return;
    fm::Time::SetTimeScale(1);
    if (GM->LM) GM->LM->Free_level();
    GM->TransitionToScene(GM->curLevel < kMissionCount ? "Map" : "End", 0.5f);
}

void ReportScreen::Translate() {
    if (!GM) return;
    if (!Speaks(GM->language)) return;
    Set(reportTxt, Tr("report.title"));
    Set(stageTxt, Tr("report.mission"));
    Set(completedTxt, Tr("report.completed"));
    Set(rewardTxt, Tr("report.reward"));
    Set(levelTxt, Tr("report.level"));
    Set(tapTxt, Tr("report.tap"));
}
