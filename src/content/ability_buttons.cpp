// Sizes follow the pictures (UI: reference pixels; world: 100 px per unit); the marks' colours and
// widths are the art guide's ("The hero's abilities").
#include "content/ability_buttons.h"

#include "abilities/ability_grenade.h"
#include "abilities/btn_dog.h"
#include "abilities/btn_knife.h"
#include "abilities/btn_machine.h"
#include "abilities/throw_aim.h"
#include "battle/player.h"
#include "content/area_kinds.h"
#include "content/dog_rig.h"
#include "content/hazard_rigs.h"
#include "content/ui_build.h"
#include "core/icons.h"
#include "core/palette.h"
#include "platform/render.h"
#include "platform/trigger.h"

namespace fm {

namespace {

// The row: buttons of 150 with 30 between them, 40 in from the left edge, their centres 110 up.
constexpr float kButton = 150;
constexpr float kFirstX = 40 + kButton * 0.5f;
constexpr float kPitch = kButton + 30;
constexpr float kRowY = 110;
constexpr float kCount = 64;  // the count's plate
constexpr Vec2 kCountAt{kButton * 0.5f - 14, kButton * 0.5f - 14};

// The marks are drawn in front of every figure; the shadow line just behind its line.
constexpr float kMarkZ = kThrowAimZ + 0.5f;
constexpr float kShadowBehind = 0.05f;
constexpr float kLineWidth = 0.06f, kShadowWidth = 0.1f;
constexpr Vec2 kCrossSize{0.8f, 0.8f}, kKnifeMarkSize{0.6f, 0.6f};

constexpr float kBlastRadius = 1.5f;  // the hero's grenade: a little wider than the enemies'
constexpr float kKnifeRadius = 0.25f;
constexpr float kInFront = -7.0f;  // a thrown thing's picture, from its object: in front of the figures

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// A mark's line and the darker, wider line under it.
LineRenderer& MarkLine(SceneObject& o, LineRenderer*& shadow) {
    auto& line = o.AddComponent<LineRenderer>();
    line.startWidth = line.endWidth = kLineWidth;
    line.startColor = line.endColor = WithAlpha(palette::kOffWhite, 0.8f);
    SceneObject& under = Engine::Current().CreateObject("shadow", &o);
    under.SetLocalPosition({0, 0, kShadowBehind});
    auto& s = under.AddComponent<LineRenderer>();
    s.startWidth = s.endWidth = kShadowWidth;
    s.startColor = s.endColor = WithAlpha(palette::kInk, 0.5f);
    shadow = &s;
    return line;
}

SceneObject& Mark(const std::string& name, SceneObject& parent, const std::string& sprite, Vec2 size) {
    SceneObject& o = Engine::Current().CreateObject(name, &parent);
    o.SetLocalPosition({0, 0, kThrowAimZ - kMarkZ});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(sprite);
    r.size = size;
    return o;
}

}  // namespace

AbilityButtonParts AbilityButton(SceneObject& hud, AbilityPlace place, const std::string& name) {
    const float x = kFirstX + kPitch * static_cast<float>(place);
    SceneObject& b =
        UIElement(name, hud, {.anchor = {0, 0}, .size = {kButton, kButton}, .offset = {x, kRowY}});
    Image& icon = AddImage(b, kLockedIcon);  // until the ability's set-up shows what it has
    b.AddComponent<PressArea>();
    // The count on its plate, one object: hiding the count (a locked button) takes the plate with it.
    SceneObject& plate = UIElement("numTxt", b, {.size = {kCount, kCount}, .offset = kCountAt});
    AddImage(plate, "Battle/AbilityCount");
    UIText& num = AddText(plate, {.text = "0", .font = 34, .color = palette::kGoldLight});
    return {b, icon, num};
}

Template HeroGrenadeTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject("Grenade");
        auto& blast = o.AddComponent<CircleArea>();
        blast.radius = kBlastRadius;
        SetAreaKind(blast, AreaKind::Blast);
        auto& g = o.AddComponent<Grenade>();
        SceneObject& img = Engine::Current().CreateObject("img", &o);
        img.SetLocalPosition({0, 0, kInFront});
        auto& picture = img.AddComponent<SpriteRenderer>();
        picture.SetSprite("Player/Grenades/Grenade0");
        g.img = picture;
        g.explosionPref = ExplosionTemplate();
        return o;
    }};
}

Template HeroKnifeTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject("Knif");
        auto& edge = o.AddComponent<CircleArea>();
        edge.radius = kKnifeRadius;
        SetAreaKind(edge, AreaKind::Knife);
        auto& k = o.AddComponent<Knif>();
        SceneObject& sprite = Engine::Current().CreateObject("sprite", &o);
        sprite.SetLocalPosition({0, 0, kInFront});
        auto& picture = sprite.AddComponent<SpriteRenderer>();
        picture.SetSprite("Player/Knifes/Knife0");
        k.sprite = sprite;
        k.img = picture;
        return o;
    }};
}

void BuildThrowButtons(SceneObject& hud) {
    Engine& engine = Engine::Current();

    // The arc: shown while aiming (its own set-up hides it, so it starts shown).
    SceneObject& arc = engine.CreateObject("TrajectoryGrenade");
    arc.SetPosition({0, 0, kMarkZ});
    LineRenderer* arcShadow = nullptr;
    auto& arcLine = MarkLine(arc, arcShadow);
    auto& trajectory = arc.AddComponent<TrajectoryGrenade>();
    trajectory.lineRenderer = arcLine;
    trajectory.shadow = arcShadow;
    trajectory.cross = Mark("cross", arc, "Abilities/Cross", kCrossSize);

    SceneObject& line = engine.CreateObject("TraectoryKnife");
    line.SetPosition({0, 0, kMarkZ});
    LineRenderer* lineShadow = nullptr;
    auto& knifeLine = MarkLine(line, lineShadow);
    auto& knifeTrajectory = line.AddComponent<TraectoryKnife>();
    knifeTrajectory.lineRenderer = knifeLine;
    knifeTrajectory.shadow = lineShadow;
    knifeTrajectory.aim = Mark("aim", line, "Abilities/KnifeMark", kKnifeMarkSize);

    AbilityButtonParts k = AbilityButton(hud, AbilityPlace::Knife, "BtnKnife.InitTrace");
    auto& knife = k.button.AddComponent<BtnKnife>();
    knife.icon = k.icon;
    knife.numTxt = k.numTxt;
    knife.trajectoryKnife = knifeTrajectory;
    knife.knife = HeroKnifeTemplate();

    AbilityButtonParts g = AbilityButton(hud, AbilityPlace::Grenade, "AbilityGrenade.InitTrace");
    auto& grenade = g.button.AddComponent<AbilityGrenade>();
    grenade.icon = g.icon;
    grenade.numTxt = g.numTxt;
    grenade.trajectoryGrenade = trajectory;
    grenade.grenade = HeroGrenadeTemplate();
}

void BuildHelpButtons(SceneObject& hud) {
    AbilityButtonParts d = AbilityButton(hud, AbilityPlace::Dog, "Btn_Dog.CreateDog");
    auto& dog = d.button.AddComponent<Btn_Dog>();
    dog.icon = d.icon;
    dog.numTxt = d.numTxt;
    dog.dogPref = DogTemplate();

    AbilityButtonParts m = AbilityButton(hud, AbilityPlace::Machine, "Btn_Machine.Init_Machine");
    auto& machine = m.button.AddComponent<Btn_Machine>();
    machine.icon = m.icon;
    machine.numTxt = m.numTxt;
}

void LinkAbilities(Player& hero) {
    for (SceneObject* o : Engine::Current().AllObjects()) {
        if (auto* g = o->GetComponent<AbilityGrenade>()) g->hero = hero;
        if (auto* k = o->GetComponent<BtnKnife>()) k->hero = hero;
        if (auto* m = o->GetComponent<Btn_Machine>()) m->player = hero;
    }
}

}  // namespace fm
