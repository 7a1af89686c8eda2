// Where the parts sit: the hero's origin is his hip line, 0.64 above the ground he walks on; all
// positions are in world units from the parent part. Pivots and attachment points follow the parts'
// table in assets/art/README.md.
#include "content/battle_rigs.h"

#include <memory>
#include <string>

#include "battle/debris.h"
#include "battle/player.h"
#include "enemies/e_base.h"
#include "enemies/e_hp.h"
#include "platform/animator.h"
#include "platform/render.h"
#include "platform/trigger.h"

namespace fm {

namespace {

const Color kInk = Color::Rgb(0x1E2118);
const Color kHeroHp = Color::Rgb(0x7A9146);
const Color kEnemyHp = Color::Rgb(0xC9392B);
const Color kBarBack = Color::Rgb(0x1E2118, 0.75f);
const Color kFlash = Color::Rgb(0xFFDB73);
const Color kNumber = Color::Rgb(0xF6F0DE);
const Color kCrit = Color::Rgb(0xF2B33A);

// ---- the hero
constexpr Vec3 kHeroShoulder{0.02f, 0.42f, 0};  // the pivot of the turning body
constexpr Vec3 kHeroTorso{-0.04f, -0.12f, 0};   // from the shoulder
constexpr Vec3 kHeroHead{-0.04f, 0.36f, 0};
constexpr Vec3 kHeroGun{0.36f, -0.06f, 0};
constexpr Vec3 kHeroMuzzle{0.34f, 0.06f, 0};  // from the gun
constexpr Vec3 kHeroMachine{0.34f, -0.12f, 0};
constexpr Vec3 kHeroMachineMuzzle{0.52f, 0.04f, 0};
constexpr Vec3 kHeroBack{-0.3f, 0.36f, 0};
constexpr Vec3 kHeroLegs{0, -0.1f, 0};
constexpr Vec3 kHeroHpBar{-0.4f, 1.34f, 0};  // the bar's left end
constexpr Vec2 kHpBarSize{0.8f, 0.09f};
constexpr Vec2 kHeroArea{0.7f, 1.7f};
constexpr float kHeroAreaY = 0.22f;

// ---- the enemy soldier (faces left)
constexpr Vec3 kEnemyShoulder{-0.02f, 0.42f, 0};
constexpr Vec3 kEnemyTorso{0.04f, -0.12f, 0};
constexpr Vec3 kEnemyHead{0.04f, 0.36f, 0};
constexpr Vec3 kEnemyGun{-0.36f, -0.06f, 0};
constexpr Vec3 kEnemyLegs{0, -0.1f, 0};
constexpr Vec3 kEnemyHpBar{-0.4f, 1.34f, 0};

SceneObject& Part(const std::string& name, SceneObject& parent, Vec3 at) {
    SceneObject& o = Engine::Current().CreateObject(name, &parent);
    o.SetLocalPosition(at);
    return o;
}

SpriteRenderer& Picture(SceneObject& o, const std::string& sprite) {
    auto& r = o.AddComponent<SpriteRenderer>();
    if (!sprite.empty()) r.SetSprite(sprite);
    return r;
}

// A bar whose fill shrinks toward its left end: the returned object is the fill's pivot.
SceneObject& Bar(SceneObject& parent, const std::string& name, Vec3 leftEnd, Color fill) {
    SceneObject& holder = Part(name + "Bar", parent, leftEnd);
    SceneObject& back = Part("back", holder, {kHpBarSize.x * 0.5f, 0, 0.01f});
    auto& b = Picture(back, "UI/White");
    b.color = kBarBack;
    b.size = {kHpBarSize.x + 0.06f, kHpBarSize.y + 0.06f};
    SceneObject& pivot = Part(name, holder, {});
    SceneObject& f = Part("fill", pivot, {kHpBarSize.x * 0.5f, 0, 0});
    auto& r = Picture(f, "UI/White");
    r.color = fill;
    r.size = kHpBarSize;
    return pivot;
}

LineRenderer& FlashLine(SceneObject& o) {
    auto& l = o.AddComponent<LineRenderer>();
    l.useWorldSpace = false;
    l.SetPositionCount(2);
    l.startColor = kFlash;
    l.endColor = Color{kFlash.r, kFlash.g, kFlash.b, 0.2f};
    l.startWidth = l.endWidth = 0;
    return l;
}

// A kick of `part` along x by `kick` and back over `length` seconds.
std::shared_ptr<AnimClip> Recoil(const std::string& part, float x, float kick, float length) {
    auto c = std::make_shared<AnimClip>();
    c->length = length;
    c->loop = false;
    c->tracks.push_back({part, AnimProperty::PositionX, {{0, x}, {length * 0.25f, x + kick}, {length, x}}});
    return c;
}

// Two legs swinging about the hip, one stride every `stride` seconds.
std::shared_ptr<AnimClip> Stride(float swing, float stride) {
    auto c = std::make_shared<AnimClip>();
    c->length = stride;
    c->loop = true;
    const float h = stride * 0.5f;
    c->tracks.push_back({"legFront", AnimProperty::RotationZ, {{0, swing}, {h, -swing}, {stride, swing}}});
    c->tracks.push_back({"legBack", AnimProperty::RotationZ, {{0, -swing}, {h, swing}, {stride, -swing}}});
    return c;
}

// One variant of the turning body: torso, head and weapon, with its flash line at the muzzle.
struct BodyVariant {
    SpriteRenderer *torso, *head, *weapon;
    LineRenderer* line;
    Animator* animator;
};
BodyVariant Variant(SceneObject& body, const std::string& name, const std::string& suffix,
                    const std::string& weaponName, Vec3 weaponAt, Vec3 muzzle, const std::string& state,
                    float kick, float length) {
    SceneObject& v = Part(name, body, {});
    BodyVariant out{};
    out.torso = &Picture(Part("body" + suffix, v, kHeroTorso), "");
    out.head = &Picture(Part("head" + suffix, v, kHeroHead), "");
    SceneObject& weapon = Part(weaponName, v, weaponAt);
    out.weapon = &Picture(weapon, "");
    out.line = &FlashLine(Part("line", weapon, {muzzle.x, muzzle.y, -0.01f}));
    out.animator = &v.AddComponent<Animator>();
    out.animator->states[state] = Recoil(weaponName, weaponAt.x, kick, length);
    return out;
}

}  // namespace

Player& BuildHero(Vec3 at) {
    SceneObject& root = Engine::Current().CreateObject("Player");
    root.tag = "Player";
    root.SetPosition(at);
    auto& area = root.AddComponent<BoxArea>();
    area.size = kHeroArea;
    area.offset = {0, kHeroAreaY};
    Player& p = root.AddComponent<Player>();

    p.back = Picture(Part("back", root, {kHeroBack.x, kHeroBack.y, 0.05f}), "");

    SceneObject& legRun = Part("legRun", root, kHeroLegs);
    Picture(Part("legBack", legRun, {0, 0, 0.02f}), "Player/Legs/Leg_Back");
    Picture(Part("legFront", legRun, {}), "Player/Legs/Leg_Front");
    auto& run = legRun.AddComponent<Animator>();
    run.states["Run"] = Stride(24.0f, 0.5f);
    run.defaultState = "Run";
    SceneObject& legStop = Part("legStop", root, kHeroLegs);
    Picture(legStop, "Player/Legs/Legs_Stand");
    legRun.SetActive(false);  // isRun is false until his first step

    SceneObject& body = Part("body", root, kHeroShoulder);
    const BodyVariant g =
        Variant(body, "bodyGun", "_1", "gun", kHeroGun, kHeroMuzzle, "ShotGun", -0.08f, 0.16f);
    const BodyVariant m = Variant(body, "bodyMachine", "_2", "machine", kHeroMachine, kHeroMachineMuzzle,
                                  "ShotMachine", -0.05f, 0.08f);
    // The machine-gun variant's head and torso are the same sprites; its weapon sits lower.
    p.body = body;
    p.bodyGun = g.torso->object().parent();
    p.bodyMachine = m.torso->object().parent();
    p.body_1 = *g.torso;
    p.head_1 = *g.head;
    p.gun = *g.weapon;
    p.lineGun = *g.line;
    p.animationGun = *g.animator;
    p.body_2 = *m.torso;
    p.head_2 = *m.head;
    p.machine = *m.weapon;
    p.lineMachine = *m.line;
    p.animationMachine = *m.animator;
    p.legRun = legRun;
    p.legStop = legStop;
    p.lineHp = Bar(root, "lineHp", kHeroHpBar, kHeroHp);
    return p;
}

E_Base& BuildEnemySoldier(SceneObject& root) {
    root.tag = "Enemy";
    auto& area = root.AddComponent<BoxArea>();
    area.size = kHeroArea;
    area.offset = {0, kHeroAreaY};
    E_Base& e = *root.GetComponent<E_Base>();

    Picture(Part("legs", root, kEnemyLegs), "Enemies/E_Base/Legs");
    SceneObject& bodyAim = Part("bodyAim", root, kEnemyShoulder);
    root.AddComponent<E_aim>().body = bodyAim;
    Picture(Part("torso", bodyAim, kEnemyTorso), "Enemies/E_Base/Body");
    Picture(Part("head", bodyAim, kEnemyHead), "Enemies/E_Base/Head");
    SceneObject& gun = Part("gun", bodyAim, kEnemyGun);
    Picture(gun, "Enemies/E_Base/Gun");
    SceneObject& flash = Part("flash", gun, {-0.42f, 0.04f, -0.01f});
    auto& f = Picture(flash, "Enemies/MuzzleFlash");
    f.color.a = 0;
    auto& anim = bodyAim.AddComponent<Animator>();
    auto clip = Recoil("gun", kEnemyGun.x, 0.1f, 0.3f);
    clip->tracks.push_back({"gun/flash", AnimProperty::Alpha, {{0, 1}, {0.08f, 1}, {0.1f, 0}}});
    anim.states["EnemyGun"] = clip;

    SceneObject& fill = Bar(root, "hp", kEnemyHpBar, kEnemyHp);
    auto& hp = fill.parent()->AddComponent<E_Hp>();
    hp.lineTrns = fill;

    e.bodyAim = bodyAim;
    e.animationGun = anim;
    e.hp = hp;
    e.lineGun = FlashLine(gun);
    return e;
}

// ---- the pool's templates

namespace {

Template Number(const char* name, Color color, float size) {
    return Template{[name, color, size]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject(name);
        o.AddComponent<PopDamage>();
        SceneObject& t = Part("text", o, {0, 1.1f, -2});
        auto& w = t.AddComponent<WorldText>();
        w.fontSize = size;
        w.color = color;
        return o;
    }};
}

// A piece that lies on the ground line with its lower edge: the picture sits `lift` above the pivot.
SceneObject& Piece(const char* name, const std::string& sprite, float lift) {
    SceneObject& o = Engine::Current().CreateObject(name);
    Picture(Part("picture", o, {0, lift, -1}), sprite);
    return o;
}

}  // namespace

Template DamageNumberTemplate() {
    return Number("damageNum", kNumber, 0.42f);
}

Template CritNumberTemplate() {
    return Number("critNum", kCrit, 0.6f);
}

Template BoneTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Piece("bone", "Bones/Bone1", 0.06f);
        o.AddComponent<GravityObject>();
        o.AddComponent<Bone>().sprite = *o.Find("picture")->GetComponent<SpriteRenderer>();
        return o;
    }};
}

Template SkullTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Piece("skull", "Bones/Skull", 0.14f);
        o.AddComponent<GravityObject>();
        return o;
    }};
}

Template CoinTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Piece("coin", "Battle/Coin", 0.12f);
        auto& spin = o.AddComponent<Animator>();
        auto c = std::make_shared<AnimClip>();
        c->length = 0.45f;
        c->tracks.push_back({"picture", AnimProperty::ScaleX, {{0, 1}, {0.225f, 0.15f}, {0.45f, 1}}});
        spin.states["Spin"] = c;
        spin.defaultState = "Spin";
        o.AddComponent<Money>().clip = spin;
        return o;
    }};
}

}  // namespace fm
