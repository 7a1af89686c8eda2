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
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "content/ui_build.h"
#include "core/game_manager.h"
#include "menus/btn_level.h"
#include "menus/map_folder.h"
#include "menus/screen_credits.h"
#include "menus/screen_map.h"
#include "menus/screen_reset.h"
#include "menus/screen_settings.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/report.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace fm {

namespace {

// The kit's colours (assets/art/README.md).
const Color kInk = Color::Rgb(0x1E2118);
const Color kOliveDark = Color::Rgb(0x34421F);
const Color kOffWhite = Color::Rgb(0xF6F0DE);
const Color kGoldLight = Color::Rgb(0xFFDB73);
const Color kSand = Color::Rgb(0xE2D2A2);
const Color kBarDark = Color::Rgb(0x14170F);  // the bars' outer colour, for what lies past the sheet

constexpr Vec2 kSheet{1920, 1080};  // the map picture, in its own pixels
constexpr float kTopBar = 120, kBottomBar = 200;
// What must stay in view, in sheet pixels (y down): from the helicopter on mission 0 (left) to the flag
// of mission 19 (right), and from the helicopter over mission 14 (top) to the foot of mission 0.
constexpr float kRouteLeft = 40, kRouteRight = 1812, kRouteTop = 180, kRouteBottom = 814;
constexpr float kHelicopterLift = 72;  // the helicopter hovers this far above its mission's centre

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

// The helicopter hovers: a slow bob and a slight sway.
class Hover : public Script {
  public:
    float lift = kHelicopterLift;
    void OnFrame() override {
        const float t = Time::unscaledTime();
        object().SetLocalPosition({0, lift + 6 * std::sin(t * 2.1f), 0});
        object().SetLocalEulerAngles({0, 0, 2.0f * std::sin(t * 1.3f)});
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

// The language buttons of the settings panel: the language in use is lit, the other one dimmed.
class LanguageMark : public Script {
  public:
    Ref<Image> ru, en;
    void OnShown() override { Mark(); }
    void OnFrame() override { Mark(); }
    void Mark() {
        const GameManager* gm = GameManager::instance;
        const std::string lang = gm ? gm->language : "";
        const Color on = Color::White(), off{0.62f, 0.64f, 0.6f, 1};
        if (ru) ru->color = lang == "RU" ? on : off;
        if (en) en->color = lang == "EN" ? on : off;
    }
};

// ---- building blocks

// The twenty mission centres, in sheet pixels (y down), from Map/route.json.
std::vector<Vec2> RoutePoints() {
    const auto file = Resources::ArtFolder() / "Map" / "route.json";
    std::ifstream in(file);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::vector<Vec2> points;
    if (j.is_object() && j.contains("points") && j["points"].is_array())
        for (const auto& p : j["points"])
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                points.push_back({p[0].get<float>(), p[1].get<float>()});
    if (points.size() != 20) {
        Report(file.string(), "should hold 20 mission points; the missions are set in a row");
        points.clear();
        for (int n = 0; n < 20; ++n) points.push_back({140.0f + 85.0f * static_cast<float>(n), 540.0f});
    }
    return points;
}

// A sheet point (pixels, y down) as a position within a sheet-sized element centred on its parent.
Vec2 OnSheet(Vec2 p) {
    return {p.x - kSheet.x * 0.5f, kSheet.y * 0.5f - p.y};
}

UIText& Caption(SceneObject& parent, const std::string& name, Vec2 size, Vec2 offset, float fontSize,
                Color color = kOffWhite, bool bold = true, bool outline = true) {
    SceneObject& o = UIElement(name, parent, {0.5f, 0.5f}, size, offset);
    return AddText(o, "", fontSize, color, bold, outline);
}

// A full-screen panel: a dimmer that keeps presses from the map, and the framed panel on it.
SceneObject& PanelRoot(const std::string& name, SceneObject& canvas, const std::string& sprite, Vec2 size,
                       SceneObject*& panel) {
    SceneObject& root = UIFill(name, canvas);
    AddImage(root, "UI/White", Color{0.05f, 0.06f, 0.04f, 0.66f});
    panel = &UIElement("Panel", root, {0.5f, 0.5f}, size);
    AddImage(*panel, sprite);
    return root;
}

// ---- the parts of the scene

struct MapParts {
    ScreenMap* map = nullptr;
    SceneObject* canvas = nullptr;
};

void BuildRoute(ScreenMap& map, SceneObject& route) {
    const std::vector<Vec2> points = RoutePoints();
    for (int n = 0; n < 20; ++n) {
        SceneObject& b = UIElement("btnsArr" + std::to_string(n), route, {0.5f, 0.5f}, {88, 88},
                                   OnSheet(points[static_cast<size_t>(n)]));
        Image& face = AddImage(b, "Map/BtnLevel");
        face.raycastTarget = false;  // the missions are not chosen by hand
        Caption(b, "Number", {80, 60}, {0, 4}, 34, kInk, true, false).text = std::to_string(n);
        auto& look = b.AddComponent<MissionLook>();
        look.mission = n;
        look.image = face;
        auto& level = b.AddComponent<BtnLevel>();
        level.id = n;
        // The flag's pole stands on the button's upper right rim, clear of a two-digit number.
        SceneObject& flag = UIElement("label", b, {0.5f, 0.5f}, {64, 64}, {40, 40});
        AddImage(flag, "Map/WonMark").raycastTarget = false;
        level.label = flag;
        map.btnsArr.push_back(b);
    }
    // Placed on the next mission by the map; the picture hovers above that point.
    SceneObject& helic = UIElement("helic", route, {0.5f, 0.5f}, {0, 0});
    SceneObject& picture = UIElement("Helicopter", helic, {0.5f, 0.5f}, {153, 85}, {0, kHelicopterLift});
    AddImage(picture, "Map/Helicopter").raycastTarget = false;
    picture.AddComponent<Hover>();
    map.helic = helic;
}

// A strip across the whole width of the canvas along its top (`edge` 1) or bottom (`edge` 0).
SceneObject& Strip(const std::string& name, SceneObject& canvas, float edge, float height) {
    SceneObject& o = UIElement(name, canvas, {0.5f, edge}, {0, height});
    auto& r = *o.GetComponent<UIRect>();
    r.anchorMin = {0, edge};
    r.anchorMax = {1, edge};
    r.pivot = {0.5f, edge};
    return o;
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
        SceneObject& o = UIElement(name, canvas, {anchorX, 1.0f}, size, {x, -kTopBar * 0.5f});
        return o;
    };
    AddImage(top("IconCoin", 70, 0, {72, 72}), "UI/IconCoin").raycastTarget = false;
    SceneObject& money = top("numMoneyTxt", 246, 0, {240, 64});
    map.numMoneyTxt = AddText(money, "0", 40, kGoldLight, true, true);
    map.numMoneyTxt->alignment = TextAnchor::Left;
    AddImage(top("IconStar", 390, 0, {72, 72}), "UI/IconStar").raycastTarget = false;
    SceneObject& stars = top("numStarsTxt", 546, 0, {200, 64});
    map.numStarsTxt = AddText(stars, "0", 40, kGoldLight, true, true);
    map.numStarsTxt->alignment = TextAnchor::Left;

    SceneObject& name = top("nameTxt", 0, 0.5f, {560, 80});
    map.nameTxt = AddText(name, "", 48, kOffWhite, true, true);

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
    SceneObject& attack = Control("ScreenMap.StartLevel", canvas, {0.5f, 0}, {420, 130}, {0, y},
                                  "Map/BtnAttack", map, &ScreenMap::StartLevel);
    map.attackTxt = Caption(attack, "attackTxt", {240, 70}, {6, 7}, 44);
    map.btnAttack = attack;

    // Equipment on the left with its caption to the right of it; upgrade mirrored on the right.
    SceneObject& ammo = Control("ScreenMap.OpenAmmo", canvas, {0, 0}, {150, 150}, {140, y}, "Map/BtnAmmo",
                                map, &ScreenMap::OpenAmmo);
    UIText& ammoTxt = Caption(ammo, "equipmentTxt", {320, 64}, {75 + 18 + 160, -4}, 40);
    ammoTxt.alignment = TextAnchor::Left;
    map.equipmentTxt = ammoTxt;
    SceneObject& marker1 = UIElement("indic1", ammo, {0.5f, 0.5f}, {56, 56}, {52, 52});
    AddImage(marker1, "UI/Marker").raycastTarget = false;
    marker1.AddComponent<Pulse>();
    map.indic1 = marker1;
    map.btnEquipment = ammo;

    SceneObject& up = Control("ScreenMap.OpenUpgrade", canvas, {1, 0}, {150, 150}, {-140, y},
                              "Map/BtnUpgrade", map, &ScreenMap::OpenUpgrade);
    UIText& upTxt = Caption(up, "upgradeTxt", {320, 64}, {-(75 + 18 + 160), -4}, 40);
    upTxt.alignment = TextAnchor::Right;
    map.upgradeTxt = upTxt;
    SceneObject& marker2 = UIElement("indic2", up, {0.5f, 0.5f}, {56, 56}, {-52, 52});
    AddImage(marker2, "UI/Marker").raycastTarget = false;
    marker2.AddComponent<Pulse>();
    map.indic2 = marker2;
    map.btnUpgrade = up;
}

// A row of minus, slider and plus for one volume.
Slider& VolumeRow(SceneObject& panel, ScreenSettings& s, const std::string& slider, float y,
                  void (ScreenSettings::*minus)(), const std::string& minusName,
                  void (ScreenSettings::*plus)(), const std::string& plusName) {
    Control(minusName, panel, {0.5f, 0.5f}, {96, 96}, {-358, y}, "UI/BtnMinus", s, minus);
    Control(plusName, panel, {0.5f, 0.5f}, {96, 96}, {358, y}, "UI/BtnPlus", s, plus);
    SceneObject& bar = UIElement(slider, panel, {0.5f, 0.5f}, {540, 40}, {0, y + 6});
    auto& sl = bar.AddComponent<Slider>();
    sl.back = Resources::LoadSprite("UI/SliderBack");
    sl.fill = Resources::LoadSprite("UI/SliderFill");
    sl.handle = Resources::LoadSprite("UI/SliderHandle");
    return sl;
}

ScreenReset& BuildResetPanel(SceneObject& canvas) {
    SceneObject* panel = nullptr;
    SceneObject& root = PanelRoot("ScreenReset", canvas, "UI/PanelSmall", {760, 460}, panel);
    auto& reset = root.AddComponent<ScreenReset>();
    reset.attantionTxt = Caption(*panel, "attantionTxt", {560, 62}, {0, 185}, 44);
    Control("ScreenReset.Close", *panel, {0.5f, 0.5f}, {84, 84}, {336, 186}, "UI/BtnClose", reset,
            &ScreenReset::Close);
    reset.textTxt = Caption(*panel, "textTxt", {620, 170}, {0, 48}, 36, kInk, false, false);

    SceneObject& yes = Control("ScreenReset.Touch_Yes", *panel, {0.5f, 0.5f}, {266, 84}, {-160, -130},
                               "UI/ButtonRed", reset, &ScreenReset::Touch_Yes);
    reset.yesTxt = Caption(yes, "yesTxt", {200, 56}, {0, 4}, 38);
    SceneObject& no = Control("ScreenReset.Touch_No", *panel, {0.5f, 0.5f}, {266, 84}, {160, -130},
                              "UI/Button", reset, &ScreenReset::Touch_No);
    reset.noTxt = Caption(no, "noTxt", {200, 56}, {0, 4}, 38);
    root.SetActive(false);
    return reset;
}

ScreenSettings& BuildSettingsPanel(SceneObject& canvas) {
    SceneObject* panel = nullptr;
    SceneObject& root = PanelRoot("ScreenSettings", canvas, "UI/Panel", {960, 680}, panel);
    auto& s = root.AddComponent<ScreenSettings>();
    s.NameTxt = Caption(*panel, "NameTxt", {700, 70}, {0, 286}, 48);
    Control("ScreenSettings.Close", *panel, {0.5f, 0.5f}, {88, 88}, {428, 290}, "UI/BtnClose", s,
            &ScreenSettings::Close);

    s.musTxt = Caption(*panel, "musTxt", {600, 56}, {0, 196}, 38, kOliveDark, true, false);
    s.musSlider = VolumeRow(*panel, s, "musSlider", 122, &ScreenSettings::Min_Mus, "ScreenSettings.Min_Mus",
                            &ScreenSettings::Plus_Mus, "ScreenSettings.Plus_Mus");
    s.soundTxt = Caption(*panel, "soundTxt", {600, 56}, {0, 30}, 38, kOliveDark, true, false);
    s.soundSlider =
        VolumeRow(*panel, s, "soundSlider", -44, &ScreenSettings::Min_Sound, "ScreenSettings.Min_Sound",
                  &ScreenSettings::Plus_Sound, "ScreenSettings.Plus_Sound");

    // The language buttons: their captions are the codes themselves, the same in every language.
    auto language = [&](const char* name, const char* code, float x, void (ScreenSettings::*op)()) -> Image& {
        SceneObject& b = UIElement(name, *panel, {0.5f, 0.5f}, {120, 120}, {x, -206});
        Image& img = AddImage(b, "UI/ButtonRound");
        Bind(b, s, op);
        Caption(b, "Code", {110, 60}, {0, 6}, 40).text = code;
        return img;
    };
    auto& mark = root.AddComponent<LanguageMark>();
    mark.ru = language("ScreenSettings.Ru", "RU", -330, &ScreenSettings::Ru);
    mark.en = language("ScreenSettings.En", "EN", -180, &ScreenSettings::En);

    SceneObject& reset = Control("ScreenSettings.Open_Reset_Data", *panel, {0.5f, 0.5f}, {380, 120},
                                 {196, -206}, "UI/ButtonRed", s, &ScreenSettings::Open_Reset_Data);
    s.ResetTxt = Caption(reset, "ResetTxt", {300, 100}, {0, 6}, 34);
    s.screenReset = BuildResetPanel(canvas).object();
    root.SetActive(false);
    return s;
}

ScreenCredits& BuildCreditsPanel(SceneObject& canvas) {
    SceneObject* panel = nullptr;
    SceneObject& root = PanelRoot("ScreenCredits", canvas, "UI/Panel", {960, 680}, panel);
    auto& c = root.AddComponent<ScreenCredits>();
    // No title: three stars on the header plate.
    for (int i = -1; i <= 1; ++i) {
        SceneObject& star = UIElement("Star" + std::to_string(i + 1), *panel, {0.5f, 0.5f}, {56, 56},
                                      {72.0f * static_cast<float>(i), 288});
        AddImage(star, "UI/IconStar").raycastTarget = false;
    }
    Control("ScreenCredits.Close", *panel, {0.5f, 0.5f}, {88, 88}, {428, 290}, "UI/BtnClose", c,
            &ScreenCredits::Close);
    c.gameTxt = Caption(*panel, "gameTxt", {800, 100}, {0, 172}, 38, kInk, true, false);

    auto button = [&](const std::string& name, float y, void (ScreenCredits::*op)(),
                      const std::string& caption) {
        SceneObject& b = Control(name, *panel, {0.5f, 0.5f}, {700, 120}, {0, y}, "UI/ButtonWide", c, op);
        return Ref<UIText>(Caption(b, caption, {620, 80}, {0, 7}, 32));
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
    screen.AddComponent<Camera>().background = kSand;
    auto& map = screen.AddComponent<ScreenMap>();

    SceneObject& canvas = CanvasRoot("Canvas", 0);
    AddImage(UIFill("Backdrop", canvas), "UI/White", kBarDark).raycastTarget = false;
    auto& fit = canvas.AddComponent<MapFit>();

    SceneObject& sheet = UIElement("MapFolder", canvas, {0.5f, 0.5f}, kSheet);
    AddImage(sheet, "Map/Background").raycastTarget = false;
    sheet.AddComponent<MapFolder>();
    fit.sheets.push_back(sheet);

    // The bars lie over the sheet's edges; the route is drawn over them, so a helicopter near the top
    // is never cut.
    ScreenCredits& credits = BuildCreditsPanel(canvas);
    ScreenSettings& settings = BuildSettingsPanel(canvas);
    BuildTopBar(map, canvas, fit, settings, credits);
    BuildBottomBar(map, canvas, fit);
    SceneObject& route = UIElement("Route", canvas, {0.5f, 0.5f}, kSheet);
    BuildRoute(map, route);
    fit.sheets.push_back(route);

    // The panels last: drawn over everything and the first to take presses.
    settings.object().SetAsLastSibling();
    settings.screenReset->SetAsLastSibling();
    credits.object().SetAsLastSibling();
}

}  // namespace fm
