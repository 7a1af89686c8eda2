// Where the enemies' parts sit (assets/art/README.md, "Enemies/" and "Props/"): positions in world
// units from the parent part, z from the enemy's own.
#include "content/enemy_rigs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "battle/debris.h"
#include "content/area_kinds.h"
#include "content/rig_parts.h"
#include "core/comfort.h"
#include "core/game_manager.h"
#include "core/palette.h"
#include "enemies/e_base.h"
#include "enemies/e_hp.h"
#include "enemies/hidden_enemies.h"
#include "platform/render.h"
#include "platform/tween.h"

namespace fm {

namespace {

// ---- the soldier
constexpr float kSoles = -0.92f;
constexpr Vec3 kJoint{0.10f, 0.15f, 0};  // `bodyAim`: the shoulders, about which the upper body turns
constexpr Vec3 kLegs{0.05f, -0.56f, 0.02f};
constexpr Vec3 kBody{-0.14f, 0.13f, 0.01f};
constexpr Vec3 kWeapon{-0.37f, 0.02f, 0};
constexpr Vec3 kCarbine{-0.42f, -0.05f, 0};  // the plain soldier's own picture
constexpr Vec3 kArm{0.05f, 0, -0.005f};      // the throwing arm's picture is centred on the shoulder
constexpr Vec3 kHp{0.05f, 1.10f, -0.02f};
constexpr float kHpFill = -0.44f;  // the fill's pivot is the bar's left end
// Something drawn between a soldier's body (0.01) and his gun (0): the gun shows over it.
constexpr float kBetweenBodyAndGun = 0.005f;

// ---- houses: fronts stand on the soles' line
constexpr Vec3 kDoorWall{0, kSoles + 1.65f, 0.10f};
constexpr Vec3 kDoorShut{0, kSoles + 1.05f, 0.09f};
constexpr Vec3 kDoorOpen{-0.75f, kSoles + 1.10f, 0.09f};
constexpr float kDoorHinge = -0.55f, kDoorSwing = 0.15f;  // the doorway's left edge; seconds
constexpr Vec3 kWindowWall{0, kSoles + 1.5f, kBetweenBodyAndGun};
constexpr float kWindowY = kSoles + 1.41f;
constexpr float kShuttersShut = 100.0f / 180.0f, kShuttersSwing = 0.2f;  // of the open width; seconds

// ---- vehicles: they drive this far in from the right, over this long, when their place comes this near
// the camera, whose view reaches 8.9 to its right: they come in from out of sight and stop in view
constexpr float kDriveFrom = 6.0f, kDriveTime = 1.2f, kDriveWithin = 8.0f;
constexpr Vec3 kVan{-0.18f, kSoles + 0.86f, 0.10f};
constexpr Vec3 kVanDoor{0, kSoles + 0.86f, 0.09f};
constexpr Vec3 kJeep{0, kSoles + 0.91f, 0};                // in front of its gunner
constexpr Vec3 kJeepGunner{1.17f, kSoles + 1.53f, 0.03f};  // his gun on the post's top

constexpr Vec3 kSnowBank{0, kSoles + 0.5f, kBetweenBodyAndGun};
constexpr Vec3 kChute{0.10f, 1.26f, 0.03f};

// Drives a vehicle in from the right, once, when its place comes near the battle camera; one already
// near when the battle starts is simply there.
class DriveIn : public Script {
  public:
    Ref<SceneObject> vehicle;
    bool waiting = false;

    void OnFirstFrame() override {
        if (!vehicle || !GameManager::instance || Near()) return;
        waiting = true;
        Vec3 p = vehicle->localPosition();
        rest_ = p.x;
        p.x += kDriveFrom;
        vehicle->SetLocalPosition(p);
    }
    void OnFrame() override {
        if (!waiting || !vehicle || !Near()) return;
        waiting = false;
        Tweens::MoveX(*vehicle, object().position().x + rest_, kDriveTime).SetEase(Ease::OutQuint);
    }

  private:
    bool Near() const { return object().position().x - GameManager::instance->camPosX < kDriveWithin; }
    float rest_ = 0;
};

// Keeps a shut door or shutters in place while the open ones are hidden.
class ShutWhileClosed : public Script {
  public:
    Ref<SceneObject> open, shut;
    void OnFrame() override {
        if (open && shut) shut->SetActive(!open->activeSelf());
    }
};

// Takes the canopy away once its soldier has landed and fights.
class ChuteUntilLanded : public Script {
  public:
    Ref<E_Base> soldier;
    Ref<SceneObject> chute;
    void OnFrame() override {
        if (soldier && chute && soldier->isActive) chute->SetActive(false);
    }
};

// A dropping soldier drawn as a soldier lands: the drop's curve overshoots his place (the object dips
// under the ground line and settles back), but his pictures stop on the ground and wait there for it.
// While he waits above the field he is not drawn at all, however far out the view has opened.
// The dip is known ahead, from the same curve, so the pictures never lag a frame behind the object.
class LandsOnItsFeet : public Script {
  public:
    Ref<En_15> soldier;
    std::vector<std::pair<Ref<SceneObject>, float>> parts;  // each picture's part and its own local y
    static constexpr float kDropTime = 1.5f;

    void OnFirstFrame() override {
        for (size_t i = 0; i < object().childCount(); ++i) {
            SceneObject* c = object().Child(i);
            parts.emplace_back(*c, c->localPosition().y);
        }
    }
    void OnFrame() override {
        En_15* e = soldier.get();
        if (!e) return;
        if (!e->isOpen && !hidden_) Show(false);
        if (e->isOpen && !dropping_) {  // the drop began last frame, at that frame's time
            dropping_ = true;
            from_ = object().position().y;
            startedAt_ = lastTime_;
            Show(true);
        }
        lastTime_ = Time::time();
        float lift = 0;
        if (dropping_ && !e->isActive) {
            const float k = std::min((Time::time() - startedAt_) / kDropTime, 1.0f);
            const float y = from_ + (e->fposition.y - from_) * Evaluate(Ease::OutBack, k);
            lift = std::max(0.0f, e->fposition.y - y);
        }
        if (dropping_ && !e->isActive)
            for (auto& [part, y] : parts)
                if (part)
                    part->SetLocalPosition({part->localPosition().x, y + lift, part->localPosition().z});
        if (e->isActive && !landed_) {
            landed_ = true;
            for (auto& [part, y] : parts)
                if (part) part->SetLocalPosition({part->localPosition().x, y, part->localPosition().z});
        }
    }

  private:
    void Show(bool shown) {
        hidden_ = !shown;
        for (auto& [part, y] : parts)
            if (part) part->SetActive(shown);
    }
    bool dropping_ = false, landed_ = false, hidden_ = false;
    float from_ = 0, startedAt_ = 0, lastTime_ = 0;
};

// A hit makes the figure flinch: its pictures flush red for a moment.
class Flinch : public Script {
  public:
    Ref<E_Base> enemy;
    std::vector<Ref<SpriteRenderer>> pictures;
    static constexpr float kFor = 0.1f;  // seconds
    static constexpr Color kTint{1, 0.55f, 0.5f, 1};

    void OnFrame() override {
        if (!enemy) return;
        if (enemy->curLife < last_ && seen_ && Comfort::Get().flashes) {
            until_ = Time::time() + kFor;
            Tint(kTint);
        } else if (tinted_ && Time::time() >= until_) {
            Tint(Color::White());
        }
        last_ = enemy->curLife;
        seen_ = true;
    }

  private:
    void Tint(Color c) {
        tinted_ = c != Color::White();
        for (auto& p : pictures)
            if (p) p->color = Color{c.r, c.g, c.b, p->color.a};
    }
    int last_ = 0;
    float until_ = 0;
    bool tinted_ = false, seen_ = false;
};

// A gun's shot drawn as a tracer: a short streak from the muzzle to where enemies aim at the hero, so the
// player sees who is shooting at him. A shot is told by the attack timer moving on while the enemy fights
// (its first arming, at activation, is no shot).
class ShotTrace : public Script {
  public:
    Ref<E_Base> enemy;
    Ref<SceneObject> muzzle;
    Ref<LineRenderer> line;
    static constexpr float kFor = 0.14f;  // seconds, from leaving the muzzle to fading at the hero
    static constexpr float kHead = 0.7f;  // of that time the head takes to get there
    static constexpr float kZ = -5.5f;    // in front of the hero and the enemies

    void OnFrame() override {
        E_Base* e = enemy.get();
        const GameManager* gm = GameManager::instance;
        if (!e || !line || !muzzle || !gm) return;
        if (e->isActive && wasActive_ && e->timer > lastTimer_) {
            from_ = muzzle->position().XY();
            to_ = gm->playerPos.XY();
            startedAt_ = Time::time();
            drawing_ = true;
        }
        wasActive_ = e->isActive;
        lastTimer_ = e->timer;
        if (!drawing_) return;
        const float k = (Time::time() - startedAt_) / kFor;
        if (k >= 1 || !e->isActive) {
            drawing_ = false;
            line->startWidth = line->endWidth = 0;
            return;
        }
        const auto along = [&](float t) {
            const Vec2 p = from_ + (to_ - from_) * std::clamp(t, 0.0f, 1.0f);
            return Vec3{p.x, p.y, kZ};
        };
        line->SetPosition(0, along((k - (1 - kHead)) / kHead));
        line->SetPosition(1, along(k / kHead));
        line->startWidth = 0.03f;
        line->endWidth = 0.07f;
    }

  private:
    bool wasActive_ = false, drawing_ = false;
    float lastTimer_ = 0, startedAt_ = 0;
    Vec2 from_, to_;
};

// A bottle thrower's shot drawn as the burning bottle itself, lobbed from his hand onto the hero on a low
// arc, bursting into a puff of fire where it lands. Told like a gunshot, by the attack timer.
class ShotLob : public Script {
  public:
    Ref<E_Base> enemy;
    Ref<SceneObject> hand, bottle, burst;
    static constexpr float kFlight = 0.32f, kBurst = 0.3f;  // seconds
    static constexpr float kArc = 1.4f;                     // how high over the straight line it goes

    void OnFrame() override {
        E_Base* e = enemy.get();
        const GameManager* gm = GameManager::instance;
        if (!e || !hand || !bottle || !burst || !gm) return;
        if (e->isActive && wasActive_ && e->timer > lastTimer_) {
            from_ = hand->position().XY();
            to_ = gm->playerPos.XY();
            startedAt_ = Time::time();
            flying_ = true;
        }
        wasActive_ = e->isActive;
        lastTimer_ = e->timer;
        const float t = Time::time() - startedAt_;
        const bool inFlight = flying_ && t < kFlight,
                   bursting = flying_ && t >= kFlight && t < kFlight + kBurst;
        bottle->SetActive(inFlight);
        burst->SetActive(bursting);
        if (inFlight) {
            const float k = t / kFlight;
            const Vec2 p = from_ + (to_ - from_) * k;
            bottle->SetPosition({p.x, p.y + kArc * 4 * k * (1 - k), kZ});
            bottle->SetLocalEulerAngles({0, 0, 540 * k});
        } else if (bursting) {
            const float k = (t - kFlight) / kBurst;
            burst->SetPosition({to_.x, to_.y, kZ});
            burst->SetLocalScale({0.5f + 0.5f * k, 0.5f + 0.5f * k, 1});
            if (auto* r = burst->GetComponent<SpriteRenderer>()) r->color.a = 1 - k;
        } else {
            flying_ = false;
        }
    }

  private:
    static constexpr float kZ = -5.5f;
    bool wasActive_ = false, flying_ = false;
    float lastTimer_ = 0, startedAt_ = 0;
    Vec2 from_, to_;
};

// The figure breathes while it waits and aims: its upper body rises and sinks a little, each enemy in
// its own phase.
class Breathe : public Script {
  public:
    Ref<SceneObject> body;
    float restY = 0, phase = 0;
    static constexpr float kDepth = 0.012f, kRate = 3.9f;  // units; radians per second

    void OnFrame() override {
        SceneObject* b = body.get();
        if (!b) return;
        Vec3 p = b->localPosition();
        p.y = restY + kDepth * std::sin(kRate * Time::time() + phase);
        b->SetLocalPosition(p);
    }
};

SceneObject& Piece(const std::string& name, SceneObject& parent, Vec3 at, const std::string& sprite) {
    SceneObject& o = Part(name, parent, at);
    Picture(o, sprite);
    return o;
}

// `open` (a door or shutters) runs `clip` each time it is shown, and `shut` stands in its place while
// it is hidden.
void Opens(SceneObject& root, SceneObject& open, SceneObject& shut, std::shared_ptr<AnimClip> clip) {
    auto& a = open.AddComponent<Animator>();
    a.states["Open"] = std::move(clip);
    a.defaultState = "Open";
    auto& keep = root.AddComponent<ShutWhileClosed>();
    keep.open = open;
    keep.shut = shut;
}

std::shared_ptr<AnimClip> OnceClip(float length) {
    auto c = std::make_shared<AnimClip>();
    c->length = length;
    c->loop = false;
    return c;
}

// Two pictures shown in turn, `frame` seconds each: a rotor's blur.
void Blur(SceneObject& o, const std::string& sprite, float frame) {
    Picture(o, sprite + "_0");
    auto c = std::make_shared<AnimClip>();
    c->length = 2 * frame;
    c->frames.push_back({"", {{0, sprite + "_0"}, {frame, sprite + "_1"}}});
    auto& a = o.AddComponent<Animator>();
    a.states["Spin"] = c;
    a.defaultState = "Spin";
}

void DrivesIn(SceneObject& root, SceneObject& vehicle) {
    root.AddComponent<DriveIn>().vehicle = vehicle;
}

void Tracer(E_Base& e, SceneObject& muzzle) {
    auto& t = e.object().AddComponent<ShotTrace>();
    t.enemy = e;
    t.muzzle = muzzle;
    SceneObject& o = Part("tracer", e.object(), {});
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.startWidth = line.endWidth = 0;
    line.startColor = Color{palette::kGold.r, palette::kGold.g, palette::kGold.b, 0};
    line.endColor = palette::kGoldLight;
    t.line = line;
}

// The aiming body with the upper body and gun or throwing arm of `look` under `parent` at `at`.
void UpperBody(Figure& f, E_Base& e, SceneObject& parent, Vec3 at, const Look& look) {
    SceneObject& root = *f.root;
    SceneObject& bodyAim = Part("bodyAim", parent, at);
    root.AddComponent<E_aim>().body = bodyAim;
    f.bodyAim = &bodyAim;
    f.aimPath = &parent == &root ? "bodyAim" : parent.name + "/bodyAim";
    const std::string dir = "Enemies/" + look.name + "/";
    Piece("upperBody", bodyAim, kBody, dir + "Body");
    if (look.thrower) {
        f.weapon = &Piece("arm", bodyAim, kArm, dir + "Arm");
    } else {
        const bool carbine = look.name == "Soldier";
        f.weapon =
            &Piece("weapon", bodyAim, carbine ? kCarbine : kWeapon, dir + (carbine ? "Rifle" : "Weapon"));
        GateFlash(root, MuzzleFlash(bodyAim, look.muzzle, -0.01f, true));
        // A rocket is seen flying; a bullet needs its tracer.
        if (look.name != "RocketMan") Tracer(e, Part("muzzle", bodyAim, Vec3(look.muzzle)));
    }
    f.attack = &root.AddComponent<Animator>();
    e.bodyAim = bodyAim;
    e.animationGun = *f.attack;
    e.lineGun = FlashLine(Part("lineGun", bodyAim, {0, 0, -0.02f}), look.thrower ? Vec2{} : look.muzzle);
}

Figure Tagged(SceneObject& root, Vec2 size, Vec2 offset = {}) {
    root.tag = "Enemy";
    auto& box = root.AddComponent<BoxArea>();
    box.size = size;
    box.offset = offset;
    SetAreaKind(box, AreaKind::Enemy);
    Figure f;
    f.root = &root;
    f.area = &box;
    return f;
}

void WithHp(Figure& f, E_Base& e, SceneObject& parent, Vec3 at) {
    f.hp = &HpBar(parent, at);
    e.hp = *f.hp;
}

// The pictures of `parts` and everything under them flinch when `e` is hit; muzzle flashes keep their
// colour.
void Flinches(E_Base& e, std::initializer_list<SceneObject*> parts) {
    auto& flinch = e.object().AddComponent<Flinch>();
    flinch.enemy = e;
    std::vector<SpriteRenderer*> found;
    for (SceneObject* part : parts)
        if (part) part->GetComponentsInChildren(found, true);
    for (SpriteRenderer* r : found)
        if (r->object().name != "flash") flinch.pictures.emplace_back(r);
}

void Breathes(SceneObject& root, SceneObject& body) {
    auto& b = root.AddComponent<Breathe>();
    b.body = body;
    b.restY = body.localPosition().y;
    b.phase = std::fmod(root.position().x * 2.3f, 6.2832f);
}

}  // namespace

// ---- looks

Look SoldierLook() {
    return {};
}
Look OfficerLook() {
    return {.name = "Officer", .muzzle = {-0.68f, 0.01f}};
}
Look SniperLook() {
    return {.name = "Sniper", .muzzle = {-1.21f, 0}};
}
Look GunnerLook() {
    return {.name = "Gunner", .muzzle = {-1.17f, 0}};
}
Look RocketLook() {
    return {.name = "RocketMan", .muzzle = {-1.27f, 0.10f}};
}
Look SnowHiderLook() {
    return {.name = "SnowHider"};
}
Look ParaLook() {
    return {.name = "Para"};
}
Look GrenadierLook() {
    return {.name = "Grenadier", .thrower = true};
}
Look MineLook() {
    return {.name = "MineMan", .thrower = true};
}
Look KnifeLook() {
    return {.name = "KnifeMan", .thrower = true, .darkUniform = true};
}
Look BarrelLook() {
    return {.name = "BarrelMan", .thrower = true};
}
Look MolotovLook() {
    return {.name = "Molotov", .thrower = true};
}

// ---- the soldier

E_Hp& HpBar(SceneObject& parent, Vec3 at) {
    SceneObject& bar = Part("hp", parent, at);
    Piece("back", bar, {}, "Battle/HpBack");
    SceneObject& fill = Piece("fill", bar, {kHpFill, 0, -0.01f}, "Battle/HpFillEnemy");
    auto& hp = bar.AddComponent<E_Hp>();
    hp.lineTrns = fill;
    return hp;
}

Figure DressSoldier(SceneObject& root, E_Base& e, const Look& look) {
    Figure f = Tagged(root, {1.3f, 1.9f});
    f.legs = &Piece("legs", root, kLegs,
                    look.name == "SnowHider" ? "Enemies/SnowHider/Legs" : "Enemies/Soldier/Legs");
    UpperBody(f, e, root, kJoint, look);
    WithHp(f, e, root, kHp);
    Flinches(e, {f.legs, f.bodyAim});
    Breathes(root, *f.bodyAim);
    return f;
}

// ---- clips

std::shared_ptr<AnimClip> GunShot(const Figure& f, const Kick& kick) {
    return Shot(kick, {{f.aimPath + "/weapon", f.weapon->localPosition()}}, f.aimPath + "/flash");
}

std::shared_ptr<AnimClip> PlainShot(const Figure& f) {
    return GunShot(
        f, {.length = 0.2f, .kick = 0.06f, .turn = -5, .peak = 0.03f, .home = 0.15f, .flashOut = 0.07f});
}

std::shared_ptr<AnimClip> MachineGunShot(const Figure& f) {
    return GunShot(
        f, {.length = 0.15f, .kick = 0.05f, .turn = -3, .peak = 0.02f, .home = 0.1f, .flashOut = 0.06f});
}

std::shared_ptr<AnimClip> Throw(const Figure& f, const Look& look, const std::string& operation) {
    constexpr float kLength = 0.6f, kRelease = 0.3f;
    auto c = OnceClip(kLength);
    const std::string arm = f.aimPath + "/arm";
    // Forward, toward the hero, is anticlockwise.
    c->tracks.push_back(
        {arm, AnimProperty::RotationZ, Keys{{0, 0}, {0.15f, -20}, {0.35f, 150}, {kLength, 0}}});
    const std::string empty = look.darkUniform ? "Enemies/Thrower/ArmEmptyDark" : "Enemies/Thrower/ArmEmpty";
    const std::string held = "Enemies/" + look.name + "/Arm";
    c->frames.push_back({arm, {{0, held}, {kRelease, empty}, {kLength, held}}});
    if (!operation.empty()) c->events.push_back({kRelease, operation});
    return c;
}

// ---- scenery

SceneObject& HouseWithDoor(SceneObject& root) {
    Piece("house", root, kDoorWall, "Props/DoorWall");
    SceneObject& shut = Piece("doorShut", root, kDoorShut, "Props/DoorClosed");
    SceneObject& door = Piece("door", root, kDoorOpen, "Props/DoorOpen");
    // The leaf swings out from the doorway's edge.
    auto swing = OnceClip(kDoorSwing);
    swing->tracks.push_back({"", AnimProperty::ScaleX, Keys{{0, 0}, {kDoorSwing, 1}}});
    swing->tracks.push_back({"", AnimProperty::PositionX, Keys{{0, kDoorHinge}, {kDoorSwing, kDoorOpen.x}}});
    Opens(root, door, shut, swing);
    return door;
}

SceneObject& HouseWithWindow(SceneObject& root) {
    Piece("house", root, kWindowWall, "Props/WindowWall");
    Piece("room", root, {0, kWindowY, 0.03f}, "Props/WindowDark");
    SceneObject& shut =
        Piece("shutters", root, {0, kWindowY, kBetweenBodyAndGun + 0.001f}, "Props/ShuttersClosed");
    SceneObject& win = Piece("win", root, {0, kWindowY, kBetweenBodyAndGun - 0.001f}, "Props/ShuttersOpen");
    auto swing = OnceClip(kShuttersSwing);
    swing->tracks.push_back({"", AnimProperty::ScaleX, Keys{{0, kShuttersShut}, {kShuttersSwing, 1}}});
    Opens(root, win, shut, swing);
    return win;
}

SceneObject& Van(SceneObject& root) {
    SceneObject& vehicle = Part("vehicle", root, {});
    Piece("van", vehicle, kVan, "Props/Van");
    SceneObject& door = Piece("door", vehicle, kVanDoor, "Props/VanDoor");
    DrivesIn(root, vehicle);
    return door;
}

Figure GunJeep(SceneObject& root, E_Base& e) {
    Figure f = Tagged(root, {3.4f, 2.6f}, {0.25f, 0.3f});
    SceneObject& vehicle = Part("vehicle", root, {});
    Piece("jeep", vehicle, kJeep, "Props/Jeep");
    UpperBody(f, e, vehicle, kJeepGunner, GunnerLook());
    WithHp(f, e, root, {0.6f, 1.75f, -0.02f});
    Flinches(e, {&vehicle});
    Breathes(root, *f.bodyAim);
    DrivesIn(root, vehicle);
    return f;
}

SceneObject& Wreck(SceneObject& root, SceneObject* parent, bool jeep) {
    SceneObject& wreck = Engine::Current().CreateObject("car", parent);
    const Vec3 at = jeep ? kJeep : kVan;
    wreck.SetPosition(root.position() + Vec3{at.x, at.y, at.z - 0.005f});
    Picture(wreck, jeep ? "Props/JeepWreck" : "Props/VanWreck");
    return wreck;
}

void SnowBank(SceneObject& root) {
    Piece("bank", root, kSnowBank, "Props/SnowMound");
}

void Lobs(E_Base& e, SceneObject& hand, const std::string& sprite) {
    auto& lob = e.object().AddComponent<ShotLob>();
    lob.enemy = e;
    lob.hand = hand;
    // Not children of the thrower: they fly over the field on their own.
    SceneObject& bottle = Part("lob", e.object(), {});
    Picture(bottle, sprite);
    bottle.SetActive(false);
    SceneObject& burst = Part("lobBurst", e.object(), {});
    Picture(burst, "Fx/Explosion_1").size = {0.9f, 0.9f};
    burst.SetActive(false);
    lob.bottle = bottle;
    lob.burst = burst;
}

void Parachute(SceneObject& root, En_15& e) {
    auto& chute = root.AddComponent<ChuteUntilLanded>();
    chute.soldier = e;
    chute.chute = Piece("chute", root, kChute, "Enemies/Para/Chute");
    root.AddComponent<LandsOnItsFeet>().soldier = e;
}

// ---- flyers

Figure RotorCraft(SceneObject& root, E_Base& e) {
    Figure f = Tagged(root, {2.0f, 1.8f});
    // The craft is drawn in front of its pilot, his gun in front of the craft.
    Piece("craft", root, {0, 0, kBetweenBodyAndGun}, "Enemies/Flyer/Craft");
    Blur(Part("rotor", root, {0.42f, 0.96f, 0.02f}), "Enemies/Flyer/Rotor", 0.05f);
    f.legs = &Piece("leg", root, {-0.05f, -0.79f, 0.02f}, "Enemies/Flyer/Skid");
    UpperBody(f, e, root, {kJoint.x, -0.17f + kJoint.y, 0}, ParaLook());
    WithHp(f, e, root, {0.2f, 1.25f, -0.02f});
    Flinches(e, {root.Find("craft"), f.legs, f.bodyAim});
    return f;
}

Figure Gunship(SceneObject& root, E_Base& e) {
    Figure f = Tagged(root, {5.0f, 2.3f});
    Piece("body", root, {0, 0, 0.05f}, "Enemies/Boss/Body");
    Blur(Part("rotor", root, {-0.54f, 1.25f, 0.04f}), "Enemies/Boss/Rotor", 0.05f);
    Blur(Part("tailRotor", root, {2.44f, 0.60f, 0.04f}), "Enemies/Boss/TailRotor", 0.05f);
    f.legs = &Piece("leg", root, {-0.40f, -0.72f, 0.06f}, "Enemies/Boss/Skids");
    // The turret does not turn: the gun under the nose looks ahead, and the muzzle is 0.54 left of it.
    SceneObject& turret = Part("bodyAim", root, {-1.98f, -0.53f, 0.03f});
    root.AddComponent<E_aim>().body = turret;
    f.bodyAim = &turret;
    f.aimPath = "bodyAim";
    f.weapon = &Piece("weapon", turret, {}, "Enemies/Boss/Gun");
    GateFlash(root, MuzzleFlash(turret, {-0.54f, 0}, -0.01f, true));
    Tracer(e, Part("muzzle", turret, {-0.54f, 0, 0}));
    f.attack = &root.AddComponent<Animator>();
    e.bodyAim = turret;
    e.animationGun = *f.attack;
    e.lineGun = FlashLine(Part("lineGun", turret, {0, 0, -0.02f}), {-0.54f, 0});
    SceneObject& frame = Part("hpFrame", root, {0.2f, 1.55f, -0.02f});
    frame.SetLocalScale({1.6f, 1.2f, 1});
    WithHp(f, e, frame, {});
    Flinches(e, {root.Find("body"), f.legs, f.bodyAim});
    return f;
}

// ---- the snowman

namespace {

// A copied piece of debris goes when it has lain its time and hidden itself.
class GoneWhenHidden : public Script {
  public:
    void OnHidden() override { Destroy(object()); }
};

Template Debris(const char* name, const char* sprite, float lift) {
    return Template{[name, sprite, lift]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject(name);
        Piece("picture", o, {0, lift, -1}, sprite);
        o.AddComponent<GravityObject>();
        o.AddComponent<GoneWhenHidden>();
        return o;
    }};
}

}  // namespace

Figure SnowManFigure(SceneObject& root, E_Base& e) {
    Figure f = Tagged(root, {1.3f, 2.4f}, {0, kSoles + 1.2f});
    SceneObject& body = Piece("body", root, {0, kSoles + 1.2f, 0.01f}, "Enemies/SnowMan/Body");
    WithHp(f, e, root, {0, kSoles + 2.55f, -0.02f});
    Flinches(e, {&body});
    return f;
}

Template SnowballTemplate() {
    return Debris("snowball", "Enemies/SnowMan/Snowball", 0.15f);
}

Template SnowHeadTemplate() {
    return Debris("head", "Enemies/SnowMan/Head", 0.62f);
}

}  // namespace fm
