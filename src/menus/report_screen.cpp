/*
 * OnShown fills the labels and banks the money, then OnFrame runs one step of `state` per frame:
 * Unfold, Count, Blink. Count moves freeExp into herExp in portions that CalculateExp derives from
 * the hero's level. Its last pass advances the mission, saves and sets isEnd, without which
 * OnPress does nothing. The banked money reaches the save only with that pass.
 */
#include "menus/report_screen.h"

#include <string>

#include "battle/level_manager.h"
#include "core/campaign.h"
#include "core/game_manager.h"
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

}  // namespace

void ReportScreen::OnShown() {
    GM = GameManager::instance;
    color.a = 0;
    ScaleX(panel, scalePanelVec2);
    if (!GM) return;
    // curLevel counts from 0, and Count may raise it later, so the number is taken now.
    Set(stageNum, std::to_string(GM->curLevel + 1));
    int percent = 0;
    // Without enemies the share stays 0 instead of dividing by zero. The fraction is cut, not
    // rounded: 2 of 3 gives 66%.
    if (GM->max_enemies != 0)
        percent = static_cast<int>(static_cast<float>(GM->cur_enemies) / static_cast<float>(GM->max_enemies) *
                                   100.0f);
    Set(completedNum, std::to_string(percent) + "%");
    Set(rewardNum, std::to_string(GM->cur_money));
    // Banked at once, won or lost.
    GM->total_money += GM->cur_money;
    // Zeroed only after the label and the total have read it; a second showing then adds nothing.
    GM->cur_money = 0;
    CalculateExp();
    Translate();
    if (tapObj) tapObj->SetActive(false);
}

void ReportScreen::CalculateExp() {
    if (!GM) return;
    // Level 1 needs 500, level 2 needs 2000, level 3 needs 3500. A ninetieth per frame (5, 22, 38)
    // fills an empty bar in 90 to 100 frames whatever the level.
    maxExp = GM->herLevel * 1500 - 1000;
    stepExp = maxExp < 90 ? 1 : maxExp / 90;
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
        // White and fully transparent: isColor is still false, so Blink begins by fading the label
        // in.
        color = {1, 1, 1, 0};
        if (tapTxt) tapTxt->color = color;
        if (tapObj) tapObj->SetActive(true);
        state = 2;
        // Raised before SaveData so that the won mission is in the save, and before OnPress
        // chooses the next scene by it.
        if (GM->isStageComplete) GM->curLevel += 1;
        isEnd = true;
        GM->SaveData();
        return;
    }
    // The last portion is whatever remains, so nothing is over-counted: 12 at a step of 5 goes as
    // 5, 5, 2.
    if (GM->freeExp > stepExp) {
        GM->freeExp -= stepExp;
        GM->herExp += stepExp;
    } else {
        GM->herExp += GM->freeExp;
        GM->freeExp = 0;
    }
    if (GM->herExp >= maxExp) {
        // What lies beyond the level's end is dropped; what still waits in freeExp counts on.
        GM->herLevel += 1;
        GM->herExp = 0;
        GM->stars += 1;
        // Limit and step depend on the level just raised; this also redraws the emptied bar and
        // the level number.
        CalculateExp();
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
    // The scale goes back first, since a transition's fade would not end with time stopped.
    fm::Time::SetTimeScale(1);
    if (GM->LM) GM->LM->Free_level();
    GM->TransitionToScene(GM->curLevel < kMissionCount ? "Map" : "End", 0.5f);
}

void ReportScreen::Translate() {
    if (!GM) return;
    if (GM->language == "RU") {
        Set(reportTxt, "Рапорт");
        Set(stageTxt, "Миссия:");
        Set(completedTxt, "Завершено:");
        Set(rewardTxt, "Получено:");
        Set(levelTxt, "Ур-нь");
        Set(tapTxt, "Нажми чтобы продолжить");
    } else if (GM->language == "EN") {
        Set(reportTxt, "Report");
        Set(stageTxt, "Mission:");
        Set(completedTxt, "Completed:");
        Set(rewardTxt, "Reward:");
        Set(levelTxt, "Level");
        Set(tapTxt, "Tap to continue");
    }
}
