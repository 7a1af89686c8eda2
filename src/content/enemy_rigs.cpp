// Where the enemies' parts sit (assets/art/README.md, "Enemies"): positions in world units from the
// parent part, z from the enemy's own.
#include "content/enemy_rigs.h"

#include <string>
#include <vector>

#include "battle/debris.h"
#include "content/rig_parts.h"
#include "core/game_manager.h"
#include "enemies/e_base.h"
#include "enemies/e_hp.h"
#include "platform/render.h"
#include "platform/tween.h"

namespace fm {

namespace {

// ---- the soldier (faces left; "Enemies/Soldier")
constexpr Vec3 kJoint{0.10f, 0.15f, 0};  // `bodyAim`: the shoulders, about which the upper body turns
constexpr Vec3 kLegs{0.05f, -0.56f, 0.02f};
constexpr Vec3 kBody{-0.14f, 0.13f, 0.01f};
constexpr Vec3 kHp{0.05f, 1.10f, -0.02f};
constexpr float kHpFill = -0.44f;          // the fill's pivot is the bar's left end
constexpr Vec3 kShoulder{0.05f, 0, 0};     // the near arm's shoulder, from bodyAim
constexpr float kArmRest = 60;             // degrees: the throwing arm hangs forward and down
constexpr Vec3 kArmPicture{-0.27f, 0, 0};  // from the shoulder
constexpr Vec3 kHand{-0.55f, 0.02f, -0.005f};

// ---- scenery; a figure's soles are 0.92 below its centre
constexpr float kSoles = -0.92f;
constexpr Vec3 kWall{0.05f, kSoles + 1.5f, 0.20f};  // 3 x 3 units, standing on the soles' line
constexpr Vec3 kDoorway{0.05f, kSoles + 1.0f, 0};   // the door's opening: 1 x 2
constexpr float kDoorSlide = 0.95f, kDoorTime = 0.5f;
constexpr Vec3 kWindow{0.05f, 0.5f, 0};  // the window's opening: 1.2 x 1.1, its sill at -0.05
constexpr Vec3 kWallLow{0.05f, (kSoles - 0.05f) / 2, 0.005f};  // below the sill, in front of the legs
constexpr float kShutter = 0.6f, kShutterOpen = -0.9f, kShutterTime = 0.45f;
constexpr Vec3 kCar{0.6f, kSoles + 0.75f, 0.10f};  // 3 x 1.5; its driver's door at the soldier
constexpr Vec3 kCarDoor{0, -0.1f, -0.02f};         // from the car's group, in front of the body
constexpr Vec3 kWreck{0.6f, kSoles + 0.65f, 0.10f};
constexpr Vec3 kDrift{0, kSoles + 0.45f, 0.005f};  // in front of the legs and the belt, behind the gun

// A car drives this far in from the right, over this long, when its place comes this near the camera.
constexpr float kDriveFrom = 5.0f, kDriveTime = 1.2f, kDriveWithin = 11.0f;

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
        const float to = object().position().x + rest_ * object().lossyScale().x;
        Tweens::MoveX(*vehicle, to, kDriveTime).SetEase(Ease::OutQuint);
    }

  private:
    bool Near() const { return object().position().x - GameManager::instance->camPosX < kDriveWithin; }
    float rest_ = 0;
};

// A picture part.
SceneObject& Piece(const std::string& name, SceneObject& parent, Vec3 at, const std::string& sprite) {
    SceneObject& o = Part(name, parent, at);
    Picture(o, sprite);
    return o;
}

// A clip that runs once when its object is shown (doors and shutters).
Animator& PlaysWhenShown(SceneObject& o, std::shared_ptr<AnimClip> clip) {
    auto& a = o.AddComponent<Animator>();
    a.states["Open"] = std::move(clip);
    a.defaultState = "Open";
    return a;
}

}  // namespace

// ---- weapons

Weapon PlainRifle() {
    return {};
}

Weapon HeavyPistol() {
    return {.sprite = "Enemies/Weapons/Pistol", .at = {-0.30f, -0.04f, 0}, .muzzle = {-0.70f, 0.03f}};
}

Weapon LongRifle() {
    return {.sprite = "Enemies/Weapons/LongRifle", .at = {-0.58f, -0.05f, 0}, .muzzle = {-1.38f, 0.01f}};
}

Weapon MachineGun() {
    return {.sprite = "Enemies/Weapons/MachineGun", .at = {-0.50f, -0.07f, 0}, .muzzle = {-1.22f, 0}};
}

Weapon RocketLauncher() {
    return {.sprite = "Enemies/Weapons/Launcher", .at = {-0.55f, 0.18f, 0}, .muzzle = {-1.32f, 0.26f}};
}

Weapon ThrowingArm() {
    return {.sprite = "Enemies/Weapons/Arm", .at = kShoulder, .muzzle = {}, .gun = false};
}

// ---- the soldier

E_Hp& HpBar(SceneObject& root, Vec3 at) {
    SceneObject& bar = Part("hp", root, at);
    Piece("back", bar, {}, "Battle/HpBack");
    SceneObject& fill = Piece("fill", bar, {kHpFill, 0, -0.01f}, "Battle/HpFillEnemy");
    auto& hp = bar.AddComponent<E_Hp>();
    hp.lineTrns = fill;
    return hp;
}

Figure DressSoldier(SceneObject& root, E_Base& e, const Weapon& weapon) {
    root.tag = "Enemy";
    FigureArea(root);
    Figure f;
    f.root = &root;
    f.area = root.GetComponent<BoxArea>();
    f.legs = &Piece("legs", root, kLegs, "Enemies/Soldier/Legs");
    UpperBody(f, e, root, kJoint, weapon);
    f.hp = &HpBar(root, kHp);
    e.hp = *f.hp;
    return f;
}

void UpperBody(Figure& f, E_Base& e, SceneObject& parent, Vec3 at, const Weapon& weapon, bool body) {
    SceneObject& root = *f.root;
    SceneObject& bodyAim = Part("bodyAim", parent, at);
    root.AddComponent<E_aim>().body = bodyAim;
    f.bodyAim = &bodyAim;
    if (body) Piece("upperBody", bodyAim, kBody, "Enemies/Soldier/Body");
    if (weapon.gun) {
        f.weapon = &Piece("weapon", bodyAim, weapon.at, weapon.sprite);
        MuzzleFlash(bodyAim, weapon.muzzle, -0.01f, true);
    } else {
        SceneObject& arm = Part("arm", bodyAim, weapon.at);
        arm.SetLocalEulerAngles({0, 0, kArmRest});
        Piece("picture", arm, kArmPicture, weapon.sprite);
        f.weapon = &arm;
    }
    f.attack = &root.AddComponent<Animator>();
    f.aimPath = &parent == &root ? "bodyAim" : parent.name + "/bodyAim";
    e.bodyAim = bodyAim;
    e.animationGun = *f.attack;
    e.lineGun = FlashLine(Part("lineGun", bodyAim, {0, 0, -0.02f}), weapon.muzzle);
}

void ArmHolds(Figure& f, const std::string& sprite) {
    Piece("held", *f.weapon, kHand, sprite);
}

// ---- clips

std::shared_ptr<AnimClip> GunShot(const Figure& f, float length, float kick, float turn, float peak,
                                  float home, float flashOut) {
    return Shot(length, {{f.aimPath + "/weapon", f.weapon->localPosition()}}, kick, turn, peak, home,
                flashOut, f.aimPath + "/flash");
}

std::shared_ptr<AnimClip> PlainShot(const Figure& f) {
    return GunShot(f, 0.2f, 0.06f, -5, 0.03f, 0.15f, 0.07f);
}

std::shared_ptr<AnimClip> MachineGunShot(const Figure& f) {
    return GunShot(f, 0.15f, 0.04f, -3, 0.02f, 0.1f, 0.05f);
}

std::shared_ptr<AnimClip> Throw(const Figure& f, float length, float release, const std::string& operation) {
    auto c = std::make_shared<AnimClip>();
    c->length = length;
    c->loop = false;
    // Rest hanging forward, wind up over the shoulder, swing through the release, back to rest.
    c->tracks.push_back({f.aimPath + "/arm", AnimProperty::RotationZ,
                         Keys{{0, kArmRest},
                              {length * 0.4f, -125},
                              {release, -20},
                              {release + 0.1f * length, 35},
                              {length, kArmRest}}});
    c->tracks.push_back({f.aimPath + "/arm/held", AnimProperty::Alpha,
                         Keys{{0, 1}, {release, 1}, {release + 0.001f, 0}, {length * 0.9f, 0}, {length, 1}}});
    if (!operation.empty()) c->events.push_back({release, operation});
    return c;
}

// ---- scenery

SceneObject& HouseWithDoor(SceneObject& root) {
    Piece("house", root, kWall, "Enemies/House/DoorWall");
    SceneObject& door = Part("door", root, kDoorway);
    Piece("dark", door, {0, 0, 0.15f}, "Enemies/House/Doorway");
    SceneObject& panel = Piece("panel", door, {0, 0, -0.05f}, "Enemies/House/DoorPanel");
    auto slide = std::make_shared<AnimClip>();
    slide->length = kDoorTime;
    slide->loop = false;
    slide->tracks.push_back({"panel", AnimProperty::PositionX,
                             Keys{{0, 0}, {kDoorTime * 0.3f, kDoorSlide * 0.55f}, {kDoorTime, kDoorSlide}}});
    PlaysWhenShown(door, slide);
    (void)panel;
    return door;
}

SceneObject& HouseWithWindow(SceneObject& root) {
    Piece("house", root, kWall, "Enemies/House/WindowWall");
    Piece("houseLow", root, kWallLow, "Enemies/House/WallLow");
    SceneObject& win = Part("win", root, kWindow);
    Piece("dark", win, {0, 0, 0.15f}, "Enemies/House/WindowDark");
    const float half = kShutter / 2;
    Piece("shutterL", win, {-half, 0, 0.14f}, "Enemies/House/Shutter");
    Picture(Part("shutterR", win, {half, 0, 0.14f}), "Enemies/House/Shutter").flipX = true;
    // Each shutter turns about its hinge at the window's side: its centre follows its width.
    auto swing = std::make_shared<AnimClip>();
    swing->length = kShutterTime;
    swing->loop = false;
    const Keys scale{{0, 1}, {kShutterTime, kShutterOpen}};
    swing->tracks.push_back({"shutterL", AnimProperty::ScaleX, scale});
    swing->tracks.push_back({"shutterR", AnimProperty::ScaleX, scale});
    swing->tracks.push_back({"shutterL", AnimProperty::PositionX,
                             Keys{{0, -half}, {kShutterTime, -2 * half + kShutterOpen * half}}});
    swing->tracks.push_back({"shutterR", AnimProperty::PositionX,
                             Keys{{0, half}, {kShutterTime, 2 * half - kShutterOpen * half}}});
    PlaysWhenShown(win, swing);
    return win;
}

SceneObject& Car(SceneObject& root, SceneObject*& door) {
    SceneObject& vehicle = Part("vehicle", root, {});
    Piece("car", vehicle, kCar, "Enemies/Car/Body");
    door = &Piece("door", vehicle, {kCarDoor.x, kCarDoor.y, kCar.z + kCarDoor.z}, "Enemies/Car/Door");
    root.AddComponent<DriveIn>().vehicle = vehicle;
    return vehicle;
}

SceneObject& CarWreck(SceneObject& root, SceneObject* parent) {
    SceneObject& wreck = Engine::Current().CreateObject("car", parent);
    wreck.SetPosition(root.position() + kWreck);
    Picture(wreck, "Enemies/Car/Wreck");
    return wreck;
}

Figure MountedGunner(SceneObject& root, SceneObject& vehicle, E_Base& e) {
    root.tag = "Enemy";
    auto& box = root.AddComponent<BoxArea>();
    box.size = {3.0f, 2.4f};
    box.offset = {0.5f, 0.25f};
    Figure f;
    f.root = &root;
    f.area = &box;
    // He stands in the back of the car, which hides him below the chest; his gun looks ahead.
    UpperBody(f, e, vehicle, {0.75f, 0.60f, 0.14f},
              {.sprite = "Enemies/Car/Gun", .at = {-0.62f, -0.10f, -0.02f}, .muzzle = {-1.30f, -0.08f}});
    f.hp = &HpBar(root, {0.60f, 1.75f, -0.02f});
    e.hp = *f.hp;
    return f;
}

void SnowDrift(SceneObject& root) {
    Piece("drift", root, kDrift, "Enemies/Snow/Drift");
}

// ---- flyers

namespace {

constexpr float kRotorTurn = 0.16f;  // seconds per turn of the rotor

void Rotor(SceneObject& parent, Vec3 at, float scale) {
    SceneObject& rotor = Piece("rotor", parent, at, "Enemies/Heli/Rotor");
    rotor.SetLocalScale({scale, scale, 1});
    auto spin = std::make_shared<AnimClip>();
    spin->length = kRotorTurn;
    spin->tracks.push_back(
        {"", AnimProperty::ScaleX, Keys{{0, scale}, {kRotorTurn / 2, scale * 0.12f}, {kRotorTurn, scale}}});
    auto& a = rotor.AddComponent<Animator>();
    a.states["Spin"] = spin;
    a.defaultState = "Spin";
}

Figure Flyer(SceneObject& root, Vec2 area) {
    root.tag = "Enemy";
    auto& box = root.AddComponent<BoxArea>();
    box.size = area;
    Figure f;
    f.root = &root;
    f.area = &box;
    return f;
}

}  // namespace

Figure Helicopter(SceneObject& root, E_Base& e) {
    Figure f = Flyer(root, {2.6f, 1.3f});
    f.legs = &Piece("leg", root, {-0.62f, 0.16f, 0.07f}, "Enemies/Heli/Pilot");
    Piece("body", root, {0.30f, 0, 0.05f}, "Enemies/Heli/Body");
    Rotor(root, {0.30f, 0.74f, 0.06f}, 1);
    UpperBody(f, e, root, {0.05f, -0.10f, 0}, PlainRifle());
    f.bodyAim->SetLocalScale({0.72f, 0.72f, 1});
    f.hp = &HpBar(root, {0.20f, 1.05f, -0.02f});
    e.hp = *f.hp;
    return f;
}

Figure Gunship(SceneObject& root, E_Base& e) {
    Figure f = Flyer(root, {3.8f, 1.6f});
    f.legs = &Piece("leg", root, {-1.16f, 0.24f, 0.07f}, "Enemies/Gunship/Pilot");
    Piece("body", root, {0.30f, 0, 0.05f}, "Enemies/Gunship/Body");
    Rotor(root, {0.45f, 0.98f, 0.06f}, 1.45f);
    UpperBody(f, e, root, {-1.20f, -0.62f, 0.04f},
              {.sprite = "Enemies/Gunship/Gun", .at = {-0.36f, 0, 0}, .muzzle = {-0.88f, 0}}, false);
    SceneObject& bar = Part("hpFrame", root, {0.25f, 1.30f, -0.02f});
    bar.SetLocalScale({1.6f, 1.2f, 1});
    f.hp = &HpBar(bar, {});
    e.hp = *f.hp;
    return f;
}

// ---- the snowman

namespace {

// A copied piece of debris goes when it has come to rest and hidden itself.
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
    root.tag = "Enemy";
    auto& box = root.AddComponent<BoxArea>();
    box.size = {1.2f, 2.0f};
    box.offset = {0, 0.1f};
    Figure f;
    f.root = &root;
    f.area = &box;
    Piece("body", root, {0, kSoles + 0.75f, 0.02f}, "Enemies/SnowMan/Body");
    Piece("head", root, {0.02f, 0.72f, 0.01f}, "Enemies/SnowMan/Head");
    f.hp = &HpBar(root, {0, 1.30f, -0.02f});
    e.hp = *f.hp;
    return f;
}

Template SnowballTemplate() {
    return Debris("snowball", "Enemies/SnowMan/Snowball", 0.17f);
}

Template SnowHeadTemplate() {
    return Debris("head", "Enemies/SnowMan/Head", 0.40f);
}

}  // namespace fm
