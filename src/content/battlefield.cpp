// Layout of the battlefield. World: the camera fits the fight (battle/camera_fit.h): at least 10.5 units
// high, the ground line a quarter up; the ground line is the mission's, the figures walk 0.64 above it. HUD:
// the money counter at the top left, the progress bar at the top centre, the top right kept free for the
// pause button, the ability buttons in a row along the bottom left (content/ability_buttons.h).
#include "content/battlefield.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/aim.h"
#include "battle/camera_fit.h"
#include "battle/level_manager.h"
#include "battle/player.h"
#include "battle/pool.h"
#include "content/ability_buttons.h"
#include "content/battle_rigs.h"
#include "content/battle_screens.h"
#include "content/enemy_rigs.h"
#include "content/first_hints.h"
#include "content/handed_layout.h"
#include "content/hazard_rigs.h"
#include "content/hero_hud.h"
#include "content/mission.h"
#include "content/scenes.h"
#include "content/ui_build.h"
#include "core/palette.h"
#include "enemies/e_base.h"
#include "enemies/enemy_bounds.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace fm {

namespace {

constexpr int kHudSortOrder = 10;
// Where the crosshair rests until it is first dragged: right of the middle, where enemies appear, in
// front of every figure.
constexpr Vec3 kAimStart{4, 0, -8};

// A picture that repeats sideways and keeps to the camera, scrolling at `scroll` times the camera's
// speed: 1 moves with the ground, 0 stays put like the sky at the horizon.
class BackdropLayer : public Script {
  public:
    Ref<SpriteRenderer> picture;
    float scroll = 1;
    float tile = 1;  // width of one repeat, world units
    float height = 1;
    float y = 0, z = 0;
    bool reachesTop = false;  // the sky: grown, keeping its shape, when the view is taller than it

    void OnFrame() override {
        Camera* cam = Camera::main();
        if (!cam || !picture) return;
        const Vec3 c = cam->object().position();
        const float width = 2 * cam->HalfWidth() + 2;
        // Grown from its bottom edge, which stays on its row over the ground line.
        float k = 1, centre = y;
        if (reachesTop) {
            const float bottom = y - 0.5f * height, top = c.y + cam->orthographicSize + 0.5f;
            k = std::max(1.0f, (top - bottom) / height);
            centre = bottom + 0.5f * height * k;
        }
        object().SetPosition({c.x, centre, z});
        picture->size = {width, height * k};
        picture->material.textureScale.x = width / (tile * k);
        const float offset = (c.x - width * 0.5f) * scroll / (tile * k);
        picture->material.textureOffset.x = offset - std::floor(offset);
    }
};

struct Layer {
    std::string sprite;
    float width = 0, height = 0;  // one repeat, world units
    float y = 0;                  // centre, from the ground line
    float z = 0;
    float scroll = 0;  // its share of the camera's speed
};

struct ThemeArt {
    Color earth;  // below the ground strip
    std::vector<Layer> layers;
};

// The five layers of a region ("Battle/Fields", "Battle/Town", "Battle/Snow"; assets/art/README.md):
// each placed so that its ground row lies on the ground line, further layers scrolling slower.
const char* ThemeFolder(Theme theme) {
    switch (theme) {
        case Theme::Town:
            return "Battle/Town/";
        case Theme::Snow:
            return "Battle/Snow/";
        case Theme::Fields:
            break;
    }
    return "Battle/Fields/";
}

ThemeArt ThemeFor(Theme theme) {
    const std::string dir = ThemeFolder(theme);
    return {
        palette::kBrownDark,
        {{.sprite = dir + "Sky", .width = 19.2f, .height = 10.8f, .y = 4.0f, .z = 40, .scroll = 0.0f},
         {.sprite = dir + "Far", .width = 19.2f, .height = 4.0f, .y = 1.6f, .z = 30, .scroll = 0.15f},
         {.sprite = dir + "Middle", .width = 19.2f, .height = 3.4f, .y = 1.3f, .z = 25, .scroll = 0.35f},
         {.sprite = dir + "Near", .width = 19.2f, .height = 3.0f, .y = 1.2f, .z = 20, .scroll = 0.6f},
         {.sprite = dir + "Ground", .width = 5.12f, .height = 2.56f, .y = -1.1f, .z = 10, .scroll = 1.0f}}};
}

void Backdrop(const ThemeArt& theme, float groundY) {
    SceneObject& root = Engine::Current().CreateObject("backdrop");
    for (const Layer& l : theme.layers) {
        SceneObject& o = Engine::Current().CreateObject(l.sprite.substr(l.sprite.rfind('/') + 1), &root);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(l.sprite);
        r.size = {l.width, l.height};
        auto& layer = o.AddComponent<BackdropLayer>();
        layer.picture = r;
        layer.scroll = l.scroll;
        layer.tile = l.width;
        layer.height = l.height;
        layer.reachesTop = l.scroll == 0;
        layer.y = groundY + l.y;
        layer.z = l.z;
        o.SetPosition({0, layer.y, l.z});
    }
}

SceneObject& Hud(LevelManager& lm) {
    SceneObject& hud = CanvasRoot("HUD", kHudSortOrder);
    hud.AddComponent<UIRect>().Fill();
    BuildHeroHealth(hud);

    SceneObject& money =
        UIElement("money", hud, {.anchor = {0, 1}, .pivot = {0, 1}, .size = {360, 90}, .offset = {28, -24}});
    AddImage(money, "Battle/HudPlate");
    AddImage(UIElement("coin", money, {.anchor = {0, 1}, .size = {64, 64}, .offset = {52, -45}}),
             "UI/IconCoin");
    SceneObject& num = UIElement(
        "moneyNum", money, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .size = {240, 70}, .offset = {96, 0}});
    lm.moneyNum =
        AddText(num, {.text = "0", .font = 44, .color = palette::kGoldLight, .align = TextAnchor::Left});

    // The bar is laid out in its own 240 units and drawn twice that size: the arrow runs over x 5..235.
    SceneObject& bar =
        UIElement("progress", hud, {.anchor = {0.5f, 1}, .size = {240, 20}, .offset = {0, -64}});
    bar.SetLocalScale({2, 2, 1});
    AddImage(bar, "Battle/ProgressBar");
    AddImage(UIElement("finish", bar,
                       {.anchor = {1, 0.5f}, .pivot = {0.175f, 0}, .size = {20, 24}, .offset = {-5, -2}}),
             "Battle/ProgressFlag");
    SceneObject& arrow = UIElement("arrow", bar, {.anchor = {0, 0.5f}, .size = {16, 16}, .offset = {5, -12}});
    AddImage(arrow, "Battle/ProgressArrow");
    lm.arrow = arrow;
    return hud;
}

}  // namespace

LevelManager& BuildBattlefield(const BattlefieldFrame& frame) {
    Engine& engine = Engine::Current();
    const ThemeArt theme = ThemeFor(frame.theme);
    // The level controller moves to the followed position every frame; the camera rides on it, shifted
    // sideways by the fit to the window's shape.
    SceneObject& follow = engine.CreateObject("LevelManager");
    follow.SetPosition({0, 0, -10});
    LevelManager& lm = follow.AddComponent<LevelManager>();
    SceneObject& cam = engine.CreateObject("camera", &follow);
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = kBattleCameraSize;
    camera.background = theme.earth;
    auto& zoom = cam.AddComponent<Zoom>();
    zoom.groundY = frame.groundY;
    zoom.fighting = FightingBoxes;

    Backdrop(theme, frame.groundY);
    SceneObject& stop = engine.CreateObject("StopLine");
    stop.tag = "StopLine";
    stop.SetPosition({frame.stopLineX, frame.groundY, 0});
    // The picture's centre is the pole's foot, a little right of the line itself.
    SceneObject& flag = engine.CreateObject("flag", &stop);
    flag.SetLocalPosition({0.38f, 0, 2});
    flag.AddComponent<SpriteRenderer>().SetSprite("Battle/StopLine");

    BuildAiming(kAimStart);

    SceneObject& pool = engine.CreateObject("Pool");
    Pool& p = pool.AddComponent<Pool>();
    p.damageNum = DamageNumberTemplate();
    p.critNum = CritNumberTemplate();
    p.bonePref = BoneTemplate();
    p.moneyPref = CoinTemplate();
    p.scullPref = SkullTemplate();
    p.heroNum = HeroNumberTemplate();

    SceneObject& hud = Hud(lm);
    BuildThrowButtons(hud);
    BuildHelpButtons(hud);
    FollowHandedness(hud);
    BuildFirstHints(hud);
    // The screens last, over the rest of the HUD; the pause button in the top right kept for it.
    const BattleScreens screens = BuildBattleScreens(hud, {.tutorial = frame.tutorial});
    lm.report = screens.report;
    lm.tutorial = screens.tutorial;
    return lm;
}

void BuildBattle(const Mission& mission, int n) {
    BuildBattlefield({.theme = mission.theme,
                      .groundY = mission.groundY,
                      .stopLineX = mission.stopLineX,
                      .tutorial = n == 0});
    PlaceContext context{.mission = mission};
    PlaceMission(context);
}

Player& PlaceHero(LevelManager& lm, Vec3 at) {
    Player& p = BuildHero({at.x, Player::kLineY, Player::kLineZ});
    lm.player = p.object();
    if (SceneObject* cross = Engine::Current().FindByName("Aim"))
        if (Aim* aim = cross->GetComponent<Aim>()) aim->playerScr = p;
    LinkAbilities(p);
    return p;
}

E_Base& PlacePlainEnemy(const PlainEnemy& enemy) {
    E_Base& e = BuildEnemy<E_Base>("E_Base", enemy.at, enemy.parent);
    e.hp_level = enemy.hp_level;
    e.dam_level = enemy.dam_level;
    e.delay = enemy.delay;
    return e;
}

}  // namespace fm
