// The pause button, the pause panel and the mission report of every battle (the tutorial panel is in
// tutorial_panel.cpp). Layouts follow the kit (assets/art/README.md): the framed Panel with its header
// plate, text on the sand paper, round buttons with glyphs. The pause panel has no words at all, so it
// reads the same in every language.
#include "content/battle_screens.h"

#include "content/comfort_panel.h"
#include "content/ui_build.h"
#include "core/back_key.h"
#include "core/state_dump.h"
#include "core/texts.h"
#include "menus/btn_pause.h"
#include "menus/report_screen.h"
#include "menus/screeen_pause.h"
#include "menus/screen_comfort.h"
#include "menus/tutorial_screen.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace fm {

namespace {

// A full-screen root that keeps presses from the battle, with `dim` as its dimmer's colour.
SceneObject& Overlay(const std::string& name, SceneObject& canvas, Color dim) {
    SceneObject& root = UIFill(name, canvas);
    AddImage(root, "UI/White", dim);
    return root;
}

Image& Picture(SceneObject& parent, const std::string& name, const std::string& sprite, const Place& place) {
    Image& img = AddImage(UIElement(name, parent, place), sprite);
    img.raycastTarget = false;
    return img;
}

// ---- the pause panel: continue on the left, leave the mission on the right

SceneObject& BuildPausePanel(SceneObject& canvas) {
    SceneObject& root = Overlay("pauseScreen", canvas, Color{0.05f, 0.06f, 0.04f, 0.6f});
    auto& pause = root.AddComponent<ScreeenPause>();
    TakeBack(root, pause, &ScreeenPause::Continue);
    SceneObject& panel = UIElement("Panel", root, {.size = {760, 460}});
    AddImage(panel, "UI/PanelSmall");
    Picture(panel, "Icon", "UI/IconPause", {.size = {56, 56}, .offset = {0, 185}});
    Control(
        panel,
        {.name = "ScreeenPause.Continue", .size = {180, 180}, .offset = {-150, -30}, .sprite = "UI/BtnPlay"},
        pause, &ScreeenPause::Continue);
    Control(panel,
            {.name = "ScreeenPause.Quit", .size = {180, 180}, .offset = {150, -30}, .sprite = "UI/BtnExit"},
            pause, &ScreeenPause::Quit);
    // Between them the comfort settings, which take effect at once in the battle behind.
    ScreenComfort& comfort = BuildComfortPanel(canvas);
    Control(panel,
            {.name = "ScreenComfort.Init", .size = {104, 104}, .offset = {0, -30}, .sprite = "UI/BtnComfort"},
            comfort, &ScreenComfort::Init);
    root.SetActive(false);
    return root;
}

// ---- the report: the results in rows on the paper, the hero's level and experience bar below them,
// and the tap label under the panel

// The ribbon over the report's panel in the colour of how the mission ended, gold for won, red for lost,
// steel for left, with its sign at each end: a star, a skull, the way back.
class OutcomeBanner : public Script {
  public:
    Ref<ReportScreen> report;
    Ref<Image> ribbon, left, right;
    Ref<UIText> title;

    void OnFrame() override {
        const ReportScreen* r = report.get();
        if (!r || !ribbon) return;
        const MissionOutcome o = r->outcome;
        const Color colour = o == MissionOutcome::Won    ? palette::kGold
                             : o == MissionOutcome::Lost ? palette::kRed
                                                         : palette::kSteel;
        ribbon->color = colour;
        const char* sign = o == MissionOutcome::Won    ? "UI/IconStar"
                           : o == MissionOutcome::Lost ? "Battle/Skull"
                                                       : "UI/IconRetreat";
        if (sign != shown_) {
            shown_ = sign;
            for (Image* i : {left.get(), right.get()})
                if (i) i->SetSprite(sign);
            if (title)
                title->text = o == MissionOutcome::Won    ? Tr("report.won")
                              : o == MissionOutcome::Lost ? Tr("report.lost")
                                                          : Tr("report.left");
        }
    }

  private:
    const char* shown_ = nullptr;
};

struct Row {
    const char* name;
    const char* number;
    float y;
};

// Tall enough to cover the ability buttons and their counts.
constexpr float kTapBar = 215;

ReportScreen& BuildReport(SceneObject& canvas) {
    SceneObject& root = UIFill("report", canvas);
    root.AddComponent<PressArea>();  // a press anywhere is the report's tap
    auto& report = root.AddComponent<ReportScreen>();
    TakeBack(root, report, &ReportScreen::OnPress);

    SceneObject& back = UIFill("back", root);
    report.back = AddImage(back, "UI/White", Color{0, 0, 0, 0});  // faded in by the report

    SceneObject& panel = UIElement("panel", root, {.size = {960, 680}, .offset = {0, 30}});
    AddImage(panel, "UI/Panel").raycastTarget = false;
    report.panel = panel;
    report.reportTxt =
        Caption(panel, {.name = "reportTxt", .size = {700, 70}, .offset = {0, 286}, .font = 48});
    SceneObject& banner = UIElement("outcome", panel, {.size = {880, 130}, .offset = {0, 388}});
    auto& outcome = root.AddComponent<OutcomeBanner>();
    outcome.report = report;
    outcome.ribbon = AddImage(banner, "UI/Ribbon");
    outcome.ribbon->raycastTarget = false;
    outcome.left =
        Picture(banner, "outcomeSignLeft", "UI/IconStar", {.size = {68, 68}, .offset = {-300, 10}});
    outcome.right =
        Picture(banner, "outcomeSignRight", "UI/IconStar", {.size = {68, 68}, .offset = {300, 10}});
    outcome.title = Caption(banner, {.name = "outcomeTxt", .size = {500, 80}, .offset = {0, 12}, .font = 50});
    // Never written: the slot a mission's own title would take.
    report.missionTxt = Caption(panel, {.name = "missionTxt",
                                        .size = {700, 50},
                                        .offset = {0, 226},
                                        .font = 32,
                                        .color = palette::kOliveDark,
                                        .outline = false});
    report.missionNum = Caption(panel, {.name = "missionNum",
                                        .size = {200, 50},
                                        .offset = {0, 226},
                                        .font = 32,
                                        .color = palette::kOliveDark,
                                        .outline = false});

    // Captions from the left bracket, numbers to the right one.
    const Row rows[] = {
        {"stageTxt", "stageNum", 150}, {"completedTxt", "completedNum", 62}, {"rewardTxt", "rewardNum", -26}};
    Ref<UIText>* captions[] = {&report.stageTxt, &report.completedTxt, &report.rewardTxt};
    Ref<UIText>* numbers[] = {&report.stageNum, &report.completedNum, &report.rewardNum};
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        *captions[i] = Caption(panel, {.name = r.name,
                                       .size = {420, 64},
                                       .offset = {-170, r.y},
                                       .font = 42,
                                       .color = palette::kInk,
                                       .outline = false,
                                       .align = TextAnchor::Left});
        // The reward's number leaves room for its coin at the right.
        const float right = i == 2 ? 334 : 390;
        *numbers[i] = Caption(panel, {.name = r.number,
                                      .size = {300, 64},
                                      .offset = {right - 150, r.y},
                                      .font = 46,
                                      .color = palette::kInk,
                                      .outline = false,
                                      .align = TextAnchor::Right});
        // A ruled line under each row, as on a printed form.
        Picture(panel, std::string(r.name) + "Rule", "UI/White", {.size = {780, 3}, .offset = {0, r.y - 36}})
            .color = Color{palette::kKhaki.r, palette::kKhaki.g, palette::kKhaki.b, 1};
    }
    // The coin before the reward.
    Picture(panel, "Coin", "UI/IconCoin", {.size = {52, 52}, .offset = {368, -26}});

    // The hero's level with its star, and the bar of experience within it.
    Picture(panel, "Star", "UI/IconStar", {.size = {64, 64}, .offset = {-344, -124}});
    report.levelTxt = Caption(panel, {.name = "levelTxt",
                                      .size = {300, 64},
                                      .offset = {-146, -124},
                                      .font = 42,
                                      .color = palette::kOliveDark,
                                      .outline = false,
                                      .align = TextAnchor::Left});
    report.levelNum = Caption(panel, {.name = "levelNum",
                                      .size = {160, 70},
                                      .offset = {310, -124},
                                      .font = 54,
                                      .color = palette::kOliveDark,
                                      .outline = false,
                                      .align = TextAnchor::Right});
    Picture(panel, "lineBack", "UI/SliderBack", {.size = {780, 40}, .offset = {0, -212}});
    // Scaled in x about its left end: the filled share of the level.
    SceneObject& line =
        UIElement("line", panel, {.pivot = {0, 0.5f}, .size = {760, 22}, .offset = {-380, -212}});
    AddImage(line, "UI/BarFill").raycastTarget = false;
    line.SetLocalScale({0, 1, 1});
    report.line = line;

    // The tap line on a bar across the bottom, as the map's: the ability buttons, of no use now, go under
    // it instead of running through the words.
    SceneObject& tap = Strip("tapObj", root, 0, kTapBar);
    AddImage(tap, "UI/White", palette::kInk).raycastTarget = false;
    AddImage(UIFill("tapBar", tap), "Map/BottomBar").raycastTarget = false;
    report.tapObj = tap;
    report.tapTxt = Caption(tap, {.name = "tapTxt", .size = {1000, 90}, .offset = {0, -6}, .font = 52});
    tap.SetActive(false);

    panel.SetLocalScale({0, 1, 1});
    root.SetActive(false);
    return report;
}

// In a battle, "shown" lists which of its panels are open, in drawing order.
const StateContributor kDump("BattleScreens", [](nlohmann::json& out) {
    const Engine& e = Engine::Current();
    nlohmann::json shown = nlohmann::json::array();
    bool battle = false;
    for (const char* name : {"pauseScreen", "tutorial", "report"}) {
        const SceneObject* o = e.FindByName(name);
        if (!o) continue;
        battle = true;
        if (o->activeInHierarchy()) shown.push_back(name);
    }
    if (battle) out["shown"] = shown;
});

}  // namespace

BattleScreens BuildBattleScreens(SceneObject& hud, const BattleScreensOptions& options) {
    BattleScreens out;
    // In drawing order: the button under the panels, the report over everything.
    SceneObject& button =
        UIElement("BtnPause.Pause", hud,
                  {.anchor = options.pauseAnchor, .size = {120, 120}, .offset = options.pauseOffset});
    AddImage(button, "UI/BtnPause");
    auto& pause = button.AddComponent<BtnPause>();
    Bind(button, pause, &BtnPause::Pause);
    TakeBack(button, pause, &BtnPause::Pause);
    out.pauseButton = pause;

    SceneObject& pauseScreen = BuildPausePanel(hud);
    pause.pauseScreen = pauseScreen;
    out.pauseScreen = pauseScreen;
    if (options.tutorial) out.tutorial = BuildTutorialPanel(hud);
    out.report = BuildReport(hud).object();
    return out;
}

}  // namespace fm
