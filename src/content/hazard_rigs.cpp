// Sizes follow the pictures (100 px per world unit); where the parts go is in assets/art/README.md
// ("Props/", "Projectiles/ and Fx/ explosions", "Battle/").
#include "content/hazard_rigs.h"

#include <memory>

#include "battle/aim.h"
#include "content/area_kinds.h"
#include "content/rig_parts.h"
#include "enemies/e_hp.h"
#include "enemies/hazards.h"
#include "enemies/projectiles.h"
#include "platform/animator.h"
#include "platform/render.h"
#include "platform/trigger.h"

namespace fm {

namespace {

using Keys = std::vector<std::pair<float, float>>;

// An effect that plays its animator's default state once and then goes, after `life` seconds of game
// time (so a paused battle holds it).
class Burst : public Script {
  public:
    float life = 1;
    // The end is worked out on the first frame and not on creation, so a life set right after
    // AddComponent still counts.
    void OnFirstFrame() override { end_ = Time::time() + life; }
    void OnFrame() override {
        if (Time::time() >= end_) Destroy(object());
    }

  private:
    float end_ = 0;
};

// Drawn in front of the figures, whatever depth the blast happens at.
constexpr float kFxDepth = -7.0f;
// Flash, fireball, the biggest burst, breaking up, the smoke left over.
constexpr int kExplosionFrames = 5;
// Seconds a picture stays: five of them make a burst of 0.3 s.
constexpr float kExplosionFrame = 0.06f;

// ---- projectiles (the pictures point left, the way they are thrown)

struct ArcLook {
    // Only the pointer is kept, so the text must outlive the template; the table below passes
    // literals.
    const char* sprite;
    // Becomes the radius of the projectile's circle area.
    float blastRadius;
    float hight;
};

template <class Projectile>
Template ArcTemplate(const char* name, ArcLook look) {
    return Template{[name, look]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject(name);
        auto& g = o.AddComponent<Projectile>();
        auto& blast = o.AddComponent<CircleArea>();
        blast.radius = look.blastRadius;
        SetAreaKind(blast, AreaKind::Blast);
        SceneObject& img = Part("img", o, {});
        Picture(img, look.sprite);
        g.img = img;
        g.hight = look.hight;
        g.explosionPref = ExplosionTemplate();
        return o;
    }};
}

Template KnifeTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject("EnKnife");
        o.AddComponent<EnKnife>();
        Picture(Part("img", o, {}), "Projectiles/Knife");
        return o;
    }};
}

// Like the knife it has no area of its own and no arc numbers; it only adds the explosion it
// leaves behind.
Template RocketTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject("EnRocket");
        o.AddComponent<EnRocket>().explosionPref = ExplosionTemplate();
        Picture(Part("img", o, {}), "Projectiles/Rocket");
        return o;
    }};
}

std::vector<ProjectileTemplate> MakeTemplates() {
    // Barrel and Grenade share one script and one object name and differ in picture, blast radius
    // (1.5 against 1.2) and height (2.5 against 3.0). The names in the first column are what
    // missions write, so changing one breaks the missions that use it.
    return {
        {"Grenade", Flight::Arc, "a hand grenade: a high arc, blast radius 1.2",
         ArcTemplate<EnGrenade>("EnGrenade", {"Projectiles/Grenade", 1.2f, 3.0f})},
        {"Barrel", Flight::Arc, "an explosive barrel: a lower, heavy arc, blast radius 1.5",
         ArcTemplate<EnGrenade>("EnGrenade", {"Projectiles/Barrel", 1.5f, 2.5f})},
        {"Mine", Flight::Arc, "a mine, turning slowly: a flat arc, blast radius 1.2",
         ArcTemplate<EnMine>("EnMine", {"Projectiles/Mine", 1.2f, 2.0f})},
        {"Knife", Flight::Knife, "a thrown knife: straight and spinning, 100 before armour", KnifeTemplate()},
        {"Rocket", Flight::Rocket, "a rocket: straight, 100 to 149 before armour, explodes",
         RocketTemplate()},
    };
}

}  // namespace

const std::vector<ProjectileTemplate>& ProjectileTemplates() {
    // Built on the first call and kept until the program ends, so references to the table and its
    // entries stay good.
    static const std::vector<ProjectileTemplate> all = MakeTemplates();
    return all;
}

// The name must match exactly, upper and lower case included.
Template ProjectileNamed(std::string_view name) {
    for (const ProjectileTemplate& t : ProjectileTemplates())
        if (t.name == name) return t.make;
    return {};
}

// Keeps the order of the table: Flight::Arc gives Grenade, Barrel, Mine.
std::vector<std::string> ProjectileNames(Flight flight) {
    std::vector<std::string> out;
    for (const ProjectileTemplate& t : ProjectileTemplates())
        if (t.flight == flight) out.push_back(t.name);
    return out;
}

// The choices come from the table, so a template added there is offered without a change here. The
// default is stored as given and not compared with the choices, so pass a name of the same flight.
FieldSpec ProjectileField(std::string name, Flight flight, std::string defaultName, std::string help) {
    FieldSpec f;
    f.name = std::move(name);
    f.type = FieldType::Text;
    f.choices = ProjectileNames(flight);
    f.defaultValue = std::move(defaultName);
    f.help = std::move(help);
    return f;
}

Template ExplosionTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject("explosion");
        // The same product as the clip's length below; if one is changed alone, the burst goes
        // before its last picture or lingers after it.
        o.AddComponent<Burst>().life = kExplosionFrames * kExplosionFrame;
        SceneObject& fire = Part("fire", o, {0, 0, kFxDepth});
        Picture(fire, "Fx/Explosion_0");
        auto c = std::make_shared<AnimClip>();
        c->length = kExplosionFrames * kExplosionFrame;
        c->loop = false;
        AnimFrames f{.target = "fire"};
        // Pictures start at 0, 0.06, 0.12, 0.18 and 0.24 s, and the last one stays until the
        // object goes at 0.3 s.
        for (int i = 0; i < kExplosionFrames; ++i)
            f.frames.push_back({i * kExplosionFrame, "Fx/Explosion_" + std::to_string(i)});
        c->frames.push_back(f);
        auto& anim = o.AddComponent<Animator>();
        anim.states["Burst"] = c;
        anim.defaultState = "Burst";
        return o;
    }};
}

// ---- the crosshair

Aim& BuildAiming(Vec3 at) {
    Engine& engine = Engine::Current();
    SceneObject& cross = engine.CreateObject("Aim");
    cross.SetPosition(at);
    auto& sight = cross.AddComponent<CircleArea>();
    sight.radius = 0.3f;
    SetAreaKind(sight, AreaKind::Crosshair);
    Picture(Part("picture", cross, {}), "Battle/Aim").size = {0.8f, 0.8f};
    Aim& aim = cross.AddComponent<Aim>();

    // Wide and tall enough for any window; it only takes presses.
    SceneObject& field = engine.CreateObject("AimField");
    field.SetPosition({0, 0, -9});
    auto& area = field.AddComponent<BoxArea>();
    area.size = {100, 100};
    area.pressOnly = true;
    field.AddComponent<AimField>().aim = aim;
    field.AddComponent<Check>();
    return aim;
}

// ---- props

namespace {
constexpr Vec2 kBoxSize{1, 1};
constexpr float kBoxBar = 0.7f;  // the HP bar above the box's centre
constexpr float kBarFill = -0.44f;
constexpr float kPostHalf = 1.5f;     // a post is 3 high, standing on its foot
constexpr float kPostApart = 2.2f;    // the current runs between two posts this far apart
constexpr float kCurrentUp = 1.7f;    // the current's middle above the ground
constexpr Vec2 kBarrier{2.0f, 3.0f};  // the live area between the posts, from the ground up
constexpr Vec2 kSwitchPicture{0.9f, 1.2f};
constexpr Vec2 kSwitch{0.8f, 0.8f};  // the box on top of its post
constexpr float kSwitchUp = 0.1f;    // the box's middle above the picture's
constexpr float kCurrentFrame = 0.06f;
}  // namespace

Box& BuildBox(Vec3 at, int maxLife) {
    SceneObject& o = Engine::Current().CreateObject("Box");
    o.tag = "Box";
    o.SetPosition({at.x, at.y + kBoxSize.y * 0.5f, kPropZ});
    auto& area = o.AddComponent<BoxArea>();
    area.size = kBoxSize;
    SetAreaKind(area, AreaKind::Box);
    Box& box = o.AddComponent<Box>();
    box.maxLife = maxLife;
    Picture(Part("picture", o, {}), "Props/Box");
    Picture(Part("hpBack", o, {0, kBoxBar, -0.02f}), "Battle/HpBack");
    SceneObject& hpObj = Part("hp", o, {});
    SceneObject& fill = Part("fill", hpObj, {kBarFill, kBoxBar, -0.03f});
    Picture(fill, "Battle/HpFillEnemy");
    auto& hp = hpObj.AddComponent<E_Hp>();
    hp.lineTrns = fill;
    box.hp = hp;
    return box;
}

Electro& BuildElectro(Vec3 at) {
    SceneObject& o = Engine::Current().CreateObject("Electro");
    o.SetPosition({at.x, at.y, kPropZ});
    auto& area = o.AddComponent<BoxArea>();
    area.size = kBarrier;
    area.offset = {0, kBarrier.y * 0.5f};
    SetAreaKind(area, AreaKind::Barrier);
    Electro& e = o.AddComponent<Electro>();
    for (float side : {-0.5f, 0.5f})
        Picture(Part(side < 0 ? "postBack" : "postFront", o, {side * kPostApart, kPostHalf, 0}),
                "Props/ElectroPost");
    SceneObject& elec = Part("elec", o, {0, kCurrentUp, -0.01f});
    Picture(elec, "Props/ElectroCurrent_0");
    auto& anim = elec.AddComponent<Animator>();
    auto c = std::make_shared<AnimClip>();
    c->length = 3 * kCurrentFrame;
    AnimFrames f;
    for (int i = 0; i < 3; ++i)
        f.frames.push_back({i * kCurrentFrame, "Props/ElectroCurrent_" + std::to_string(i)});
    c->frames.push_back(f);
    anim.states["Current"] = c;
    anim.defaultState = "Current";
    e.elec = elec;
    return e;
}

BoxElectro& BuildSwitchBox(Vec3 at) {
    SceneObject& o = Engine::Current().CreateObject("BoxElectro");
    o.tag = "ElectroBox";
    o.SetPosition({at.x, at.y + kSwitchPicture.y * 0.5f, kPropZ});
    auto& area = o.AddComponent<BoxArea>();
    area.size = kSwitch;
    area.offset = {0, kSwitchUp};
    SetAreaKind(area, AreaKind::SwitchBox);
    BoxElectro& b = o.AddComponent<BoxElectro>();
    b.box = area;
    SceneObject& on = Part("on", o, {});
    Picture(on, "Props/ElectroBoxOn");
    SceneObject& off = Part("off", o, {});
    Picture(off, "Props/ElectroBoxOff");
    b.on = on;
    b.off = off;
    return b;
}

}  // namespace fm
