// "Map": the mission map. The campaign sheet with the route through the twenty missions, the top bar
// (money, stars, the next mission, settings and credits), the bottom bar (equipment, attack, upgrade),
// and the settings, reset and credits panels over it.
//
// Layout: the sheet (Map/Background, 1920 x 1080) is scaled to cover the canvas as far as the route
// allows: on a wide screen it is cut at the top and bottom, where only the bars are; on a taller one it
// keeps the whole route in view and the bars grow to meet it. The bars, their buttons and the panels are
// anchored to the canvas and keep their size.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/comfort_panel.h"
#include "content/scenes.h"
#include "content/text_label.h"
#include "content/ui_build.h"
#include "core/back_key.h"
#include "core/campaign.h"
#include "core/comfort.h"
#include "core/game_manager.h"
#include "core/texts.h"
#include "menus/btn_level.h"
#include "menus/map_folder.h"
#include "menus/screen_comfort.h"
#include "menus/screen_credits.h"
#include "menus/screen_map.h"
#include "menus/screen_reset.h"
#include "menus/screen_settings.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/json_reader.h"
#include "platform/report.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace fm {

namespace {

using palette::kGoldLight;
using palette::kInk;
using palette::kOliveDark;
constexpr Color kBarDark = Color::Rgb(0x14170F);  // the bars' outer colour, for what lies past the sheet

constexpr Vec2 kSheet{1920, 1080};  // the map picture, in its own pixels
constexpr float kTopBar = 120, kBottomBar = 200;
// What must stay in view, in sheet pixels (y down): from the helicopter on mission 0 (left) to the flag
// of mission 19 (right), and from the helicopter over mission 14 (top) to the foot of mission 0.
constexpr float kRouteLeft = 40, kRouteRight = 1812, kRouteTop = 152, kRouteBottom = 814;
// The helicopter hovers this far above its mission's centre: its skids clear the marker's top (44) as it
// bobs, so the next mission's number is never under it.
constexpr float kHelicopterLift = 100;

// ---- content scripts: layout and small motions

// Keeps the sheet and the route scaled to the canvas. Past the sheet's top and bottom edges (a screen
// taller than the sheet) solid fills reach from the canvas edges to the bars, which sit on the sheet.
class MapFit : public Script {
  public:
    std::vector<Ref<SceneObject>> sheets;  // the picture and the route, laid over each other
    Ref<SceneObject> topBar, bottomBar, topFill, bottomFill;

    void OnFirstFrame() override { Fit(); }
    void OnFrame() override { Fit(); }

    void Fit() {
        const Vec2 canvas = Canvas::SizeFor(Engine::Current().backend().ScreenSize());
        const float cover = std::max(canvas.x / kSheet.x, canvas.y / kSheet.y);
        // Never so large that the route is cut: 8 units from the sides; the helicopter may rise over the
        // top bar, but the missions stay above the bottom bar.
        const Vec2 half = canvas * 0.5f, mid = kSheet * 0.5f;
        const float s = std::max(
            1.0f, std::min({cover, (half.x - 8) / (mid.x - kRouteLeft), (half.x - 8) / (kRouteRight - mid.x),
                            (half.y - 80) / (mid.y - kRouteTop),
                            (half.y - kBottomBar + 10) / (kRouteBottom - mid.y)}));
        for (auto& o : sheets)
            if (o) o->SetLocalScale({s, s, 1});
        const float margin = std::max(0.0f, (canvas.y - kSheet.y * s) * 0.5f);
        Place(topBar, topFill, kTopBar, margin, -1);
        Place(bottomBar, bottomFill, kBottomBar, margin, 1);
    }

  private:
    // A bar of `height` whose inner edge lies on the sheet `margin` in from the canvas edge; the fill
    // covers the rest. `dir` is -1 for the top (y goes down from the top edge), 1 for the bottom.
    static void Place(const Ref<SceneObject>& bar, const Ref<SceneObject>& fill, float height, float margin,
                      float dir) {
        const float reach = std::max(height, margin + 24);  // the bar laps 24 units over the sheet
        if (bar) bar->SetLocalPosition({0, dir * (reach - height), 0});
        if (!fill) return;
        fill->SetActive(reach > height);
        if (auto* r = fill->GetComponent<UIRect>()) r->size.y = reach - height + 2;
    }
};

// The helicopter hovers over the next mission: a slow bob and a slight sway, on the side of its marker where
// it covers no other mission's marker (above it if it can).
class Hover : public Script {
  public:
    std::vector<Vec2> missions;  // the route's points, in the helicopter's parent's units

    void OnFrame() override {
        const float t = Time::unscaledTime();
        const Vec2 side = Side();
        object().SetLocalPosition({side.x, side.y + 6 * std::sin(t * 2.1f), 0});
        object().SetLocalEulerAngles({0, 0, 2.0f * std::sin(t * 1.3f)});
    }

  private:
    Vec2 Side() const {
        const SceneObject* at = object().parent();
        if (!at) return {0, kHelicopterLift};
        const Vec2 here = at->localPosition().XY();
        const Vec2 sides[] = {{0, kHelicopterLift}, {110, 64}, {-110, 64}, {0, -kHelicopterLift}};
        // The marker (88) with its flag reaching up and right, and the helicopter's 153 x 85 as it bobs.
        const auto covers = [&](Vec2 side) {
            int n = 0;
            for (Vec2 m : missions) {
                const Vec2 d = m - (here + side);
                if ((d.x == -side.x && d.y == -side.y) || std::abs(d.x) > 76 + 52 || std::abs(d.y) > 48 + 52)
                    continue;
                ++n;
            }
            return n;
        };
        for (Vec2 side : sides)
            if (covers(side) == 0) return side;
        return sides[0];
    }
};

// A mission button in its state's colour: greyed while it lies beyond the next mission.
class MissionLook : public Script {
  public:
    int mission = 0;
    Ref<Image> image;
    void OnFirstFrame() override {
        const GameManager* gm = GameManager::instance;
        if (gm && image) image->SetSprite(mission > gm->curLevel ? "Map/BtnLevelLocked" : "Map/BtnLevel");
    }
};

// A marker that beats gently, so it is noticed.
class Pulse : public Script {
  public:
    void OnFrame() override {
        const float k = 1.0f + 0.08f * std::sin(Time::unscaledTime() * 5.0f);
        object().SetLocalScale({k, k, 1});
    }
};

// The language buttons of the settings panel: the language in use is lit and ticked, the others dimmed.
class LanguageMark : public Script {
  public:
    struct Button {
        Ref<Image> image;
        Ref<SceneObject> tick;
        std::string code;  // the language it sets
    };
    std::vector<Button> buttons;
    void OnShown() override { Mark(); }
    void OnFrame() override { Mark(); }
    void Mark() {
        const GameManager* gm = GameManager::instance;
        const std::string lang = gm ? gm->language : "";
        const Color on = Color::White(), off{0.62f, 0.64f, 0.6f, 1};
        for (const Button& b : buttons) {
            if (b.image) b.image->color = lang == b.code ? on : off;
            if (b.tick) b.tick->SetActive(lang == b.code);
        }
    }
};

// The first time the shops are offered, a bubble over the upgrade button says what they are for; it
// goes when a shop is opened or after a while, and is never shown again.
class ShopsHint : public Script {
  public:
    Ref<SceneObject> bubble, tail, equipment;
    static constexpr float kFor = 9;  // seconds

    void OnFrame() override {
        const bool offered = equipment && equipment->activeInHierarchy();
        const bool show = offered && !Comfort::Seen("shops");
        if (bubble) bubble->SetActive(show);
        if (tail) tail->SetActive(show);
        if (!show) return;
        shownFor_ += Time::frameDuration();
        const ScreenMap* map = object().GetComponent<ScreenMap>();
        if (shownFor_ >= kFor || (map && map->isQuite)) Comfort::MarkSeen("shops");
    }

  private:
    float shownFor_ = 0;
};

// ---- building blocks

// The twenty mission centres, in sheet pixels (y down), from Map/route.json. A file that cannot be used
// is reported, problem by problem, and the missions are set in a row instead.
std::vector<Vec2> RoutePoints() {
    ContentFile file = ContentFile::FromDisk(Resources::ArtFolder() / "Map" / "route.json");
    std::vector<Vec2> points;
    if (auto root = file.root().Object()) {
        if (auto list = root->Require("points").List(kMissionCount, kMissionCount))
            for (const JsonValue& entry : *list) {
                auto pair = entry.List(2, 2);
                if (!pair) continue;
                auto x = (*pair)[0].Number({0, kSheet.x});
                auto y = (*pair)[1].Number({0, kSheet.y});
                if (x && y) points.push_back({*x, *y});
            }
        root->Finish("the route file holds only \"points\"");
    }
    if (file.ok()) return points;
    ReportProblems(file.problems());
    Report(file.name(), "the missions are set in a row instead");
    points.clear();
    for (int n = 0; n < kMissionCount; ++n)
        points.push_back({140.0f + 85.0f * static_cast<float>(n), 540.0f});
    return points;
}

// A sheet point (pixels, y down) as a position within a sheet-sized element centred on its parent.
Vec2 OnSheet(Vec2 p) {
    return {p.x - kSheet.x * 0.5f, kSheet.y * 0.5f - p.y};
}

// A full-screen panel: a dimmer that keeps presses from the map, and the framed panel on it.
SceneObject& PanelRoot(const std::string& name, SceneObject& canvas, const std::string& sprite, Vec2 size,
                       SceneObject*& panel) {
    SceneObject& root = UIFill(name, canvas);
    AddImage(root, "UI/White", Color{0.05f, 0.06f, 0.04f, 0.66f});
    panel = &UIElement("Panel", root, {.size = size});
    AddImage(*panel, sprite);
    return root;
}

// ---- the parts of the scene

void BuildRoute(ScreenMap& map, SceneObject& route) {
    const std::vector<Vec2> points = RoutePoints();
    for (int n = 0; n < kMissionCount; ++n) {
        SceneObject& b = UIElement("btnsArr" + std::to_string(n), route,
                                   {.size = {88, 88}, .offset = OnSheet(points[static_cast<size_t>(n)])});
        Image& face = AddImage(b, "Map/BtnLevel");
        face.raycastTarget = false;  // the missions are not chosen by hand
        Caption(b, {.name = "Number",
                    .text = std::to_string(n),
                    .size = {80, 60},
                    .offset = {0, 4},
                    .font = 34,
                    .color = kInk,
                    .outline = false});
        auto& look = b.AddComponent<MissionLook>();
        look.mission = n;
        look.image = face;
        auto& level = b.AddComponent<BtnLevel>();
        level.id = n;
        // The flag's pole stands on the button's upper right rim, clear of a two-digit number.
        SceneObject& flag = UIElement("label", b, {.size = {64, 64}, .offset = {40, 40}});
        AddImage(flag, "Map/WonMark").raycastTarget = false;
        level.label = flag;
        map.btnsArr.push_back(b);
    }
    // Placed on the next mission by the map; the picture hovers above that point.
    SceneObject& helic = UIElement("helic", route, {.size = {0, 0}});
    SceneObject& picture =
        UIElement("Helicopter", helic, {.size = {153, 85}, .offset = {0, kHelicopterLift}});
    AddImage(picture, "Map/Helicopter").raycastTarget = false;
    auto& hover = picture.AddComponent<Hover>();
    for (const Vec2 p : points) hover.missions.push_back(OnSheet(p));
    map.helic = helic;
}

void BuildTopBar(ScreenMap& map, SceneObject& canvas, MapFit& fit, ScreenSettings& settings,
                 ScreenCredits& credits) {
    SceneObject& fill = Strip("TopFill", canvas, 1, 0);
    AddImage(fill, "UI/White", kBarDark).raycastTarget = false;
    fit.topFill = fill;
    SceneObject& bar = Strip("TopBar", canvas, 1, kTopBar);
    AddImage(bar, "Map/TopBar").raycastTarget = false;
    fit.topBar = bar;

    // Counters on the left, the next mission in the middle, settings and credits on the right; all on
    // the strip's 120 units along the canvas's top edge.
    auto top = [&](const std::string& name, float x, float anchorX, Vec2 size) -> SceneObject& {
        return UIElement(name, canvas,
                         {.anchor = {anchorX, 1.0f}, .size = size, .offset = {x, -kTopBar * 0.5f}});
    };
    AddImage(top("IconCoin", 70, 0, {72, 72}), "UI/IconCoin").raycastTarget = false;
    SceneObject& money = top("numMoneyTxt", 246, 0, {240, 64});
    map.numMoneyTxt = AddText(money, {.text = "0", .color = kGoldLight, .align = TextAnchor::Left});
    AddImage(top("IconStar", 390, 0, {72, 72}), "UI/IconStar").raycastTarget = false;
    SceneObject& stars = top("numStarsTxt", 546, 0, {200, 64});
    map.numStarsTxt = AddText(stars, {.text = "0", .color = kGoldLight, .align = TextAnchor::Left});

    SceneObject& name = top("nameTxt", 0, 0.5f, {760, 80});
    map.nameTxt = AddText(name, {.font = 48});

    SceneObject& open = top("ScreenSettings.Init", -74, 1, {104, 104});
    AddImage(open, "UI/BtnSettings");
    Bind(open, settings, &ScreenSettings::Init);
    SceneObject& about = top("ScreenCredits.Init", -196, 1, {104, 104});
    AddImage(about, "UI/BtnCredits");
    Bind(about, credits, &ScreenCredits::Init);
}

void BuildBottomBar(ScreenMap& map, SceneObject& canvas, MapFit& fit) {
    SceneObject& fill = Strip("BottomFill", canvas, 0, 0);
    AddImage(fill, "UI/White", kBarDark).raycastTarget = false;
    fit.bottomFill = fill;
    SceneObject& bar = Strip("BottomBar", canvas, 0, kBottomBar);
    AddImage(bar, "Map/BottomBar").raycastTarget = false;
    fit.bottomBar = bar;

    const float y = 96;  // the row's centre above the bottom edge
    SceneObject& attack = Control(canvas,
                                  {.name = "ScreenMap.StartLevel",
                                   .anchor = {0.5f, 0},
                                   .size = {420, 130},
                                   .offset = {0, y},
                                   .sprite = "Map/BtnAttack"},
                                  map, &ScreenMap::StartLevel);
    map.attackTxt = Caption(attack, {.name = "attackTxt", .size = {240, 70}, .offset = {6, 7}, .font = 44});
    map.btnAttack = attack;

    // Equipment on the left with its caption to the right of it; upgrade mirrored on the right.
    SceneObject& ammo = Control(canvas,
                                {.name = "ScreenMap.OpenAmmo",
                                 .anchor = {0, 0},
                                 .size = {150, 150},
                                 .offset = {140, y},
                                 .sprite = "Map/BtnAmmo"},
                                map, &ScreenMap::OpenAmmo);
    map.equipmentTxt = Caption(ammo, {.name = "equipmentTxt",
                                      .size = {320, 64},
                                      .offset = {75 + 18 + 160, -4},
                                      .align = TextAnchor::Left});
    SceneObject& marker1 = UIElement("indic1", ammo, {.size = {56, 56}, .offset = {52, 52}});
    AddImage(marker1, "UI/Marker").raycastTarget = false;
    marker1.AddComponent<Pulse>();
    map.indic1 = marker1;
    map.btnEquipment = ammo;

    SceneObject& up = Control(canvas,
                              {.name = "ScreenMap.OpenUpgrade",
                               .anchor = {1, 0},
                               .size = {150, 150},
                               .offset = {-140, y},
                               .sprite = "Map/BtnUpgrade"},
                              map, &ScreenMap::OpenUpgrade);
    map.upgradeTxt = Caption(up, {.name = "upgradeTxt",
                                  .size = {320, 64},
                                  .offset = {-(75 + 18 + 160), -4},
                                  .align = TextAnchor::Right});
    SceneObject& marker2 = UIElement("indic2", up, {.size = {56, 56}, .offset = {-52, 52}});
    AddImage(marker2, "UI/Marker").raycastTarget = false;
    marker2.AddComponent<Pulse>();
    map.indic2 = marker2;
    map.btnUpgrade = up;
    // The shops' hint, over the upgrade button, where the map has no mission under it: the route's
    // first missions are on the left, its last ones higher up.
    SceneObject& bubble = UIElement(
        "shopsHint", canvas, {.anchor = {1, 0}, .size = {600, 140}, .offset = {-420, y + 75 + 42 + 70}});
    AddImage(bubble, "UI/Bubble").raycastTarget = false;
    ShowText(Caption(bubble, {.name = "shopsHintTxt",
                              .size = {560, 120},
                              .offset = {0, 2},
                              .font = 28,
                              .color = kInk,
                              .outline = false}),
             TextKey("hint.shops"));
    SceneObject& tail = UIElement("shopsHintTail", canvas,
                                  {.anchor = {1, 0}, .size = {60, 44}, .offset = {-140, y + 75 + 24}});
    AddImage(tail, "UI/BubbleTail").raycastTarget = false;
    bubble.SetActive(false);
    tail.SetActive(false);
    auto& hint = map.object().AddComponent<ShopsHint>();
    hint.bubble = bubble;
    hint.tail = tail;
    hint.equipment = ammo;
}

// A row of minus, slider and plus for one volume.
Slider& VolumeRow(SceneObject& panel, ScreenSettings& s, const std::string& slider, float y,
                  void (ScreenSettings::*minus)(), const std::string& minusName,
                  void (ScreenSettings::*plus)(), const std::string& plusName) {
    Control(panel, {.name = minusName, .size = {96, 96}, .offset = {-358, y}, .sprite = "UI/BtnMinus"}, s,
            minus);
    Control(panel, {.name = plusName, .size = {96, 96}, .offset = {358, y}, .sprite = "UI/BtnPlus"}, s, plus);
    return AddSlider(UIElement(slider, panel, {.size = {540, 40}, .offset = {0, y + 6}}));
}

ScreenReset& BuildResetPanel(SceneObject& canvas) {
    SceneObject* panel = nullptr;
    SceneObject& root = PanelRoot("screenReset", canvas, "UI/PanelSmall", {760, 460}, panel);
    auto& reset = root.AddComponent<ScreenReset>();
    TakeBack(root, reset, &ScreenReset::Close);
    reset.attantionTxt =
        Caption(*panel, {.name = "attantionTxt", .size = {560, 62}, .offset = {0, 185}, .font = 44});
    Control(*panel,
            {.name = "ScreenReset.Close", .size = {84, 84}, .offset = {336, 186}, .sprite = "UI/BtnClose"},
            reset, &ScreenReset::Close);
    reset.textTxt = Caption(*panel, {.name = "textTxt",
                                     .size = {620, 170},
                                     .offset = {0, 48},
                                     .font = 36,
                                     .color = kInk,
                                     .bold = false,
                                     .outline = false});

    SceneObject& yes = Control(*panel,
                               {.name = "ScreenReset.Touch_Yes",
                                .size = {266, 84},
                                .offset = {-160, -130},
                                .sprite = "UI/ButtonRed"},
                               reset, &ScreenReset::Touch_Yes);
    reset.yesTxt = Caption(yes, {.name = "yesTxt", .size = {200, 56}, .offset = {0, 4}, .font = 38});
    SceneObject& no = Control(
        *panel,
        {.name = "ScreenReset.Touch_No", .size = {266, 84}, .offset = {160, -130}, .sprite = "UI/Button"},
        reset, &ScreenReset::Touch_No);
    reset.noTxt = Caption(no, {.name = "noTxt", .size = {200, 56}, .offset = {0, 4}, .font = 38});
    root.SetActive(false);
    return reset;
}

ScreenSettings& BuildSettingsPanel(SceneObject& canvas) {
    SceneObject* panel = nullptr;
    SceneObject& root = PanelRoot("ScreenSettings", canvas, "UI/Panel", {960, 680}, panel);
    auto& s = root.AddComponent<ScreenSettings>();
    TakeBack(root, s, &ScreenSettings::Close);
    s.NameTxt = Caption(*panel, {.name = "NameTxt", .size = {700, 70}, .offset = {0, 286}, .font = 48});
    Control(*panel,
            {.name = "ScreenSettings.Close", .size = {88, 88}, .offset = {428, 290}, .sprite = "UI/BtnClose"},
            s, &ScreenSettings::Close);

    // The two volume captions: olive on the paper, bold, no outline.
    auto label = [&](const char* name, float y) -> UIText& {
        return Caption(*panel, {.name = name,
                                .size = {600, 56},
                                .offset = {0, y},
                                .font = 38,
                                .color = kOliveDark,
                                .outline = false});
    };
    s.musTxt = label("musTxt", 196);
    s.musSlider = VolumeRow(*panel, s, "musSlider", 122, &ScreenSettings::Min_Mus, "ScreenSettings.Min_Mus",
                            &ScreenSettings::Plus_Mus, "ScreenSettings.Plus_Mus");
    s.soundTxt = label("soundTxt", 30);
    s.soundSlider =
        VolumeRow(*panel, s, "soundSlider", -44, &ScreenSettings::Min_Sound, "ScreenSettings.Min_Sound",
                  &ScreenSettings::Plus_Sound, "ScreenSettings.Plus_Sound");

    // The language buttons: their captions are the codes themselves, the same in every language.
    auto& mark = root.AddComponent<LanguageMark>();
    auto language = [&](const char* name, const char* code, float x,
                        void (ScreenSettings::*op)()) -> LanguageMark::Button {
        SceneObject& b = Control(
            *panel, {.name = name, .size = {120, 120}, .offset = {x, -206}, .sprite = "UI/ButtonRound"}, s,
            op);
        Caption(b, {.name = "Code", .text = code, .size = {110, 60}, .offset = {0, 6}});
        SceneObject& tick = UIElement("chosen", b, {.size = {48, 48}, .offset = {44, 44}});
        AddImage(tick, "Shop/Owned").raycastTarget = false;
        return {*b.GetComponent<Image>(), tick, code};
    };
    mark.buttons.push_back(language("ScreenSettings.Ru", "RU", -330, &ScreenSettings::Ru));
    mark.buttons.push_back(language("ScreenSettings.En", "EN", -180, &ScreenSettings::En));
    ShowText(Caption(*panel, {.name = "languageTxt",
                              .size = {300, 40},
                              .offset = {-255, -124},
                              .font = 28,
                              .color = kOliveDark,
                              .outline = false}),
             TextKey("settings.language"));

    SceneObject& reset = Control(*panel,
                                 {.name = "ScreenSettings.Open_Reset_Data",
                                  .size = {380, 120},
                                  .offset = {196, -206},
                                  .sprite = "UI/ButtonRed"},
                                 s, &ScreenSettings::Open_Reset_Data);
    s.ResetTxt = Caption(reset, {.name = "ResetTxt", .size = {300, 100}, .offset = {0, 6}, .font = 34});
    s.screenReset = BuildResetPanel(canvas).object();
    // Between the languages and the reset: the comfort settings, on a panel of their own over this one.
    ScreenComfort& comfort = BuildComfortPanel(canvas);
    Control(
        *panel,
        {.name = "ScreenComfort.Init", .size = {112, 112}, .offset = {-60, -206}, .sprite = "UI/BtnComfort"},
        comfort, &ScreenComfort::Init);
    root.SetActive(false);
    return s;
}

ScreenCredits& BuildCreditsPanel(SceneObject& canvas) {
    SceneObject* panel = nullptr;
    SceneObject& root = PanelRoot("ScreenCredits", canvas, "UI/Panel", {960, 680}, panel);
    auto& c = root.AddComponent<ScreenCredits>();
    TakeBack(root, c, &ScreenCredits::Close);
    // No title: three stars on the header plate.
    for (int i = -1; i <= 1; ++i) {
        SceneObject& star = UIElement("Star" + std::to_string(i + 1), *panel,
                                      {.size = {56, 56}, .offset = {72.0f * static_cast<float>(i), 288}});
        AddImage(star, "UI/IconStar").raycastTarget = false;
    }
    Control(*panel,
            {.name = "ScreenCredits.Close", .size = {88, 88}, .offset = {428, 290}, .sprite = "UI/BtnClose"},
            c, &ScreenCredits::Close);
    c.gameTxt = Caption(*panel, {.name = "gameTxt",
                                 .size = {800, 100},
                                 .offset = {0, 172},
                                 .font = 38,
                                 .color = kInk,
                                 .outline = false});

    auto button = [&](const std::string& name, float y, void (ScreenCredits::*op)(),
                      const std::string& caption) {
        SceneObject& b = Control(
            *panel, {.name = name, .size = {700, 120}, .offset = {0, y}, .sprite = "UI/ButtonWide"}, c, op);
        return Ref<UIText>(Caption(b, {.name = caption, .size = {620, 80}, .offset = {0, 7}, .font = 32}));
    };
    c.rateTxt = button("ScreenCredits.Open_Rate", 48, &ScreenCredits::Open_Rate, "rateTxt");
    c.moreTxt = button("ScreenCredits.Open_More", -84, &ScreenCredits::Open_More, "moreTxt");
    c.privateTxt = button("ScreenCredits.Open_private", -216, &ScreenCredits::Open_private, "privateTxt");
    root.SetActive(false);
    return c;
}

}  // namespace

void BuildMapScene() {
    Engine& e = Engine::Current();
    // The map's controller on the main camera, as every menu screen has it.
    SceneObject& screen = e.CreateObject("ScreenMap");
    screen.tag = "MainCamera";
    screen.AddComponent<Camera>().background = palette::kSand;
    auto& map = screen.AddComponent<ScreenMap>();

    SceneObject& canvas = CanvasRoot("Canvas", 0);
    AddImage(UIFill("Backdrop", canvas), "UI/White", kBarDark).raycastTarget = false;
    auto& fit = canvas.AddComponent<MapFit>();

    SceneObject& sheet = UIElement("MapFolder", canvas, {.size = kSheet});
    AddImage(sheet, "Map/Background").raycastTarget = false;
    sheet.AddComponent<MapFolder>();
    fit.sheets.push_back(sheet);

    // The bars lie over the sheet's edges; the route is drawn over them, so a helicopter near the top
    // is never cut.
    ScreenCredits& credits = BuildCreditsPanel(canvas);
    ScreenSettings& settings = BuildSettingsPanel(canvas);
    BuildTopBar(map, canvas, fit, settings, credits);
    BuildBottomBar(map, canvas, fit);
    SceneObject& route = UIElement("Route", canvas, {.size = kSheet});
    BuildRoute(map, route);
    fit.sheets.push_back(route);

    // The shops' hint over the route, the panels over it.
    for (const char* name : {"shopsHint", "shopsHintTail"})
        if (SceneObject* o = e.FindByName(name)) o->SetAsLastSibling();
    // The panels last: drawn over everything and the first to take presses.
    settings.object().SetAsLastSibling();
    settings.screenReset->SetAsLastSibling();
    credits.object().SetAsLastSibling();
}

}  // namespace fm
