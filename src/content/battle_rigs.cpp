// Where the parts sit: the hero's origin is his hip line, 0.64 above the ground he walks on; all
// positions are in world units from the parent part. Pivots and attachment points follow the parts'
// table in assets/art/README.md.
#include "content/battle_rigs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "battle/debris.h"
#include "battle/player.h"
#include "content/area_kinds.h"
#include "content/rig_parts.h"
#include "core/game_manager.h"
#include "core/palette.h"
#include "enemies/e_base.h"
#include "enemies/e_hp.h"
#include "platform/animator.h"
#include "platform/render.h"
#include "platform/trigger.h"

namespace fm {

namespace {

// ---- the hero (assets/art/README.md, "the hero rig"); z is the offset from his own, greater further back
constexpr Vec3 kJoint{-0.10f, 0.43f, 0};  // `body`: the front shoulder, at the height of the barrels
constexpr Vec3 kBack{-0.29f, -0.12f, 0.05f};
constexpr Vec3 kLegs{-0.05f, -0.28f, 0.03f};
constexpr Vec3 kHead{0.05f, 0.46f, 0.02f};
constexpr Vec3 kTorso{0.01f, -0.16f, 0.01f};
constexpr Vec3 kGun{0.65f, -0.05f, 0}, kGunArmBack{0.25f, -0.01f, 0.04f}, kGunArmFront{0.19f, -0.04f, -0.01f};
constexpr Vec3 kMachine{0.61f, -0.06f, 0}, kMachineArmBack{0.26f, -0.08f, 0.04f},
    kMachineArmFront{0.09f, -0.10f, -0.01f};
constexpr Vec3 kHpBack{-0.05f, 1.46f, -0.03f}, kHpFill{-0.49f, 1.46f, -0.04f};
// His bar is drawn larger than an enemy's, and a little higher so that it clears his helmet.
constexpr float kHeroBarScale = 1.35f;
// Muzzles by weapon level, from the joint.
constexpr Vec2 kGunMuzzle[] = {{0.66f, 0.01f}, {0.76f, 0.02f}, {0.88f, 0.02f}, {0.98f, 0.02f}};
constexpr Vec2 kMachineMuzzle[] = {{0.92f, 0}, {1.06f, 0}, {1.18f, 0}, {1.32f, 0}};
constexpr float kHeroSoles = 0.64f;  // below the hero's origin: placed at y -1.86 he stands on -2.5
constexpr float kRunFrame = 1.0f / 15.0f;

std::shared_ptr<AnimClip> RunCycle() {
    auto c = std::make_shared<AnimClip>();
    c->length = 6 * kRunFrame;
    AnimFrames f;
    for (int i = 0; i < 6; ++i) f.frames.push_back({i * kRunFrame, "Player/Legs/Run_" + std::to_string(i)});
    c->frames.push_back(f);
    return c;
}

// The muzzle of a weapon level; a level out of the table's range reads its nearest end.
template <size_t N>
Vec2 MuzzleAt(const Vec2 (&table)[N], int level) {
    return table[level < 0 ? 0 : level >= static_cast<int>(N) ? N - 1 : static_cast<size_t>(level)];
}

// How the hero looks beyond what his script drives: his bar turns red when his hit points run low, and
// when he falls his figure topples backwards where he stood, his feet sliding forward, and lies there. His
// object goes on running left off the view, as the battle's rules have it, to open the report; only the
// pictures stay behind.
class HeroLook : public Script {
  public:
    Ref<Player> hero;
    Ref<SceneObject> figure, bar;
    Ref<SpriteRenderer> fill;
    Ref<Animator> run;

    static constexpr float kLow = 0.25f;  // of his hit points: the bar turns red below this
    static constexpr float kToppleSeconds = 0.45f;
    static constexpr float kLieAngle = 84.0f;  // degrees backwards, lying on his pack
    static constexpr float kLieLift = 0.22f;
    // His feet slide this far forward as he goes over, so that lying he stays within the view: he stands
    // 1.7 from its left edge, and lying backwards he is longer than that.
    static constexpr float kSlide = 0.8f;

    void OnFrame() override {
        Player* p = hero.get();
        if (!p || !figure) return;
        const bool low = static_cast<float>(p->cur_hp) < kLow * static_cast<float>(p->max_hp);
        if (fill && low != low_) fill->SetSprite(low ? "Battle/HpFillEnemy" : "Battle/HpFillHero");
        low_ = low;
        if (p->isAlive) return;
        if (!fallen_) {
            fallen_ = true;
            fallX_ = object().position().x;
            if (bar) bar->SetActive(false);
            if (run) {  // his legs lie straight and still
                run->enabled = false;
                if (auto* legs = run->object().GetComponent<SpriteRenderer>())
                    legs->SetSprite("Player/Legs/Stand");
            }
        }
        fallTime_ += Time::deltaTime();
        const float k = std::min(fallTime_ / kToppleSeconds, 1.0f);
        // Accelerating as he goes over, with a small bounce on the ground.
        const float bounce = k >= 1 ? 4.0f * std::exp(-8.0f * (fallTime_ - kToppleSeconds)) *
                                          std::sin(18.0f * (fallTime_ - kToppleSeconds))
                                    : 0.0f;
        figure->SetLocalEulerAngles({0, 0, kLieAngle * k * k - std::abs(bounce)});
        // Lying, his pack and helmet rest on the ground rather than in it.
        figure->SetLocalPosition(
            {fallX_ + kSlide * k - object().position().x, -kHeroSoles + kLieLift * k, 0});
    }

  private:
    bool fallen_ = false, low_ = false;
    float fallX_ = 0, fallTime_ = 0;
};

}  // namespace

Player& BuildHero(Vec3 at) {
    SceneObject& root = Engine::Current().CreateObject("Player");
    root.tag = "Player";
    root.SetPosition(at);
    FigureArea(root);
    auto& box = *root.GetComponent<BoxArea>();
    box.offset = {0, FigureSoles() - kHeroSoles};  // his box stands on his soles
    SetAreaKind(box, AreaKind::Hero);
    Player& p = root.AddComponent<Player>();
    // The flash lines start at the muzzle of the weapon he carries into this battle.
    const GameManager* gm = GameManager::instance;
    const int gunLevel = gm ? UpgradeLevel(gm->upgradeArr, Slot::Gun) : 0,
              machineLevel = gm ? UpgradeLevel(gm->upgradeArr, Slot::MachineGun) : 0;

    // Every picture hangs on the figure, whose origin is at his soles: it is what falls when he does.
    SceneObject& figure = Part("figure", root, {0, -kHeroSoles, 0});
    const auto up = [](Vec3 v) { return Vec3{v.x, v.y + kHeroSoles, v.z}; };
    SceneObject& legStop = Part("legStop", figure, up(kLegs));
    Picture(legStop, "Player/Legs/Stand");
    SceneObject& legRun = Part("legRun", figure, up(kLegs));
    Picture(legRun, "Player/Legs/Run_0");
    auto& run = legRun.AddComponent<Animator>();
    run.states["Run"] = RunCycle();
    run.defaultState = "Run";
    legRun.SetActive(false);  // he stands until his first step

    SceneObject& body = Part("body", figure, up(kJoint));
    p.back = Picture(Part("back", body, kBack), "");

    SceneObject& bodyGun = Part("bodyGun", body, {});
    Picture(Part("armBack", bodyGun, kGunArmBack), "Player/Arms/GunBack");
    p.head_1 = Picture(Part("head_1", bodyGun, kHead), "");
    p.body_1 = Picture(Part("body_1", bodyGun, kTorso), "");
    p.gun = Picture(Part("gun", bodyGun, kGun), "");
    Picture(Part("armFront", bodyGun, kGunArmFront), "Player/Arms/GunFront");
    const Vec2 gunMuzzle = MuzzleAt(kGunMuzzle, gunLevel);
    p.lineGun = FlashLine(Part("lineGun", bodyGun, {0, 0, -0.02f}), gunMuzzle);
    GateFlash(root, MuzzleFlash(bodyGun, gunMuzzle, -0.02f, false));
    auto& gunAnim = bodyGun.AddComponent<Animator>();
    gunAnim.states["ShotGun"] =
        Shot({.length = 0.15f, .kick = -0.05f, .turn = 6, .peak = 0.03f, .home = 0.12f, .flashOut = 0.06f},
             {{"gun", kGun}, {"armFront", kGunArmFront}});
    p.animationGun = gunAnim;

    SceneObject& bodyMachine = Part("bodyMachine", body, {});
    Picture(Part("armBack", bodyMachine, kMachineArmBack), "Player/Arms/MachineBack");
    p.head_2 = Picture(Part("head_2", bodyMachine, kHead), "");
    p.body_2 = Picture(Part("body_2", bodyMachine, kTorso), "");
    p.machine = Picture(Part("machine", bodyMachine, kMachine), "");
    Picture(Part("armFront", bodyMachine, kMachineArmFront), "Player/Arms/MachineFront");
    const Vec2 machineMuzzle = MuzzleAt(kMachineMuzzle, machineLevel);
    p.lineMachine = FlashLine(Part("lineMachine", bodyMachine, {0, 0, -0.02f}), machineMuzzle);
    GateFlash(root, MuzzleFlash(bodyMachine, machineMuzzle, -0.02f, false));
    auto& machineAnim = bodyMachine.AddComponent<Animator>();
    machineAnim.states["ShotMachine"] =
        Shot({.length = 0.08f, .kick = -0.03f, .turn = 0, .peak = 0.02f, .home = 0.06f, .flashOut = 0.04f},
             {{"machine", kMachine}, {"armFront", kMachineArmFront}, {"armBack", kMachineArmBack}});
    p.animationMachine = machineAnim;

    SceneObject& bar = Part("hpBar", figure, up(kHpBack));
    bar.SetLocalScale({kHeroBarScale, kHeroBarScale, 1});
    Picture(Part("hpBack", bar, {}), "Battle/HpBack");
    SceneObject& fill = Part("lineHp", bar, kHpFill - kHpBack);
    SpriteRenderer& fillPicture = Picture(fill, "Battle/HpFillHero");

    auto& look = root.AddComponent<HeroLook>();
    look.hero = p;
    look.figure = figure;
    look.bar = bar;
    look.fill = fillPicture;
    look.run = run;

    p.body = body;
    p.bodyGun = bodyGun;
    p.bodyMachine = bodyMachine;
    p.legRun = legRun;
    p.legStop = legStop;
    p.lineHp = fill;
    return p;
}

// ---- the pool's templates

namespace {

// Keeps a shadow's text the same as the number it lies under.
class TextShadow : public Script {
  public:
    Ref<WorldText> of, self;
    void OnFrame() override {
        if (of && self) self->text = of->text;
    }
};

// A number's text `text` above its object (an enemy's centre, or the hero's hip).
Template Number(const char* name, Color color, float size, Vec2 text = {0, 1.1f}) {
    return Template{[name, color, size, text]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject(name);
        o.AddComponent<PopDamage>();
        SceneObject& t = Part("text", o, {text.x, text.y, -2});
        auto& w = t.AddComponent<WorldText>();
        w.fontSize = size;
        w.color = color;
        SceneObject& sh = Part("shadow", t, {0.03f, -0.03f, 0.01f});
        auto& s = sh.AddComponent<WorldText>();
        s.fontSize = size;
        s.color = palette::kInk;
        auto& copy = sh.AddComponent<TextShadow>();
        copy.of = w;
        copy.self = s;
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

// Damage dealt is gold, damage taken red: they never read alike.
Template DamageNumberTemplate() {
    return Number("damageNum", palette::kGoldLight, 0.45f);
}

// In front of his chest, below his bar and clear of its right end: it never covers the bar.
Template HeroNumberTemplate() {
    return Number("heroNum", palette::kHurt, 0.5f, {1.3f, 0.3f});
}

Template CritNumberTemplate() {
    return Number("critNum", palette::kGoldLight, 0.6f);
}

Template BoneTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Piece("bone", "Bones/Bone1", 0.1f);
        o.AddComponent<GravityObject>();
        o.AddComponent<Bone>().sprite = *o.Find("picture")->GetComponent<SpriteRenderer>();
        return o;
    }};
}

Template SkullTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Piece("skull", "Battle/Skull", 0.21f);
        o.AddComponent<GravityObject>();
        return o;
    }};
}

Template CoinTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Piece("coin", "Battle/Coin_0", 0.15f);
        auto& spin = o.AddComponent<Animator>();
        auto c = std::make_shared<AnimClip>();
        c->length = 0.4f;
        AnimFrames f{.target = "picture"};
        const int order[] = {0, 1, 2, 3, 2, 1};
        for (int i = 0; i < 6; ++i)
            f.frames.push_back({i * c->length / 6, "Battle/Coin_" + std::to_string(order[i])});
        c->frames.push_back(f);
        spin.states["Spin"] = c;
        spin.defaultState = "Spin";
        o.AddComponent<Money>().clip = spin;
        return o;
    }};
}

}  // namespace fm
