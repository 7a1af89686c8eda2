#include "abilities/ability_grenade.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "abilities/btn_dog.h"
#include "abilities/btn_knife.h"
#include "abilities/throw_aim.h"
#include "audio/sound_manager.h"
#include "battle/player.h"
#include "core/game_manager.h"
#include "core/state_dump.h"
#include "enemies/e_base.h"

namespace {
constexpr float kFirstPoint = 0.5f;  // the arc and the flight begin this far right of the thrower
constexpr float kFlightZ = 1;        // draw depth of a grenade in flight
constexpr float kSpin = -10;         // degrees per frame: clockwise
}  // namespace

// ---- the button

void AbilityGrenade::OnFirstFrame() {
    GM = GameManager::instance;
    SM = SoundManager::instance;
    if (!GM || !ability_.Open(*GM)) return;
    num = TableAt(GM->ammoArr, kAmmoSlot) + 1;
    mainCamera = fm::Camera::main();
    ability_.ShowCount(num);
}

fm::SceneObject* AbilityGrenade::Mark() const {
    return trajectoryGrenade ? &trajectoryGrenade->object() : nullptr;
}

void AbilityGrenade::InitTrace() {
    if (!isAvaliable || num <= 0 || !aim_.Start(GM)) return;
    if (SM) SM->PlaySound(Sound::GrenadeAim);
}

void AbilityGrenade::OnFrame() {
    if (!aim_.Aiming(GM)) return;
    const fm::Vec3 from = hero ? hero->object().localPosition() : fm::Vec3{};
    mouseInWorld = PointerInWorld(mainCamera.get(), kThrowAimZ);
    if (trajectoryGrenade) trajectoryGrenade->ShowTrajectory(from, mouseInWorld);
    if (!aim_.Released(*GM, mouseInWorld)) return;
    num -= 1;
    ability_.Spend(*GM, num);
    if (grenade) {
        // Where it stands until its first frame, and where a throw that does not fly forward bursts.
        fm::SceneObject& copy = fm::Instantiate(grenade, from);
        if (auto* g = copy.GetComponent<Grenade>()) g->Init(from, mouseInWorld);
    }
}

// ---- the arc

void TrajectoryGrenade::OnFirstFrame() {
    object().SetActive(false);
    points.fill({});
    lineRenderer = object().GetComponent<fm::LineRenderer>();
    for (auto* line : {lineRenderer.get(), shadow.get()})
        if (line) line->SetPositionCount(static_cast<int>(points.size()));
}

void TrajectoryGrenade::ShowTrajectory(fm::Vec3 start, fm::Vec3 finish) {
    const ArcCurve k = ArcThrough(start, finish);
    a = k.a;
    b = k.b;
    c = k.c;
    dx = start.x + kFirstPoint;
    speed = finish.x - start.x;
    int count = 0;
    for (size_t i = 0; i < points.size() && dx < finish.x; ++i) {
        const float y = k.At(dx);
        // Below the thrower's height the arc ends: dx stays, so no later point is placed either.
        if (y > start.y) {
            points[i] = {dx, y, start.z};
            dx += 2 * speed * fm::Time::deltaTime();
            ++count;
        }
    }
    if (cross) cross->SetPosition(finish);
    for (auto* line : {lineRenderer.get(), shadow.get()}) {
        if (!line) continue;
        line->SetPositionCount(count);
        for (int i = 0; i < count; ++i) line->SetPosition(i, points[static_cast<size_t>(i)]);
    }
}

// ---- the grenade in flight

void Grenade::Init(fm::Vec3 start, fm::Vec3 finish) {
    const GameManager* gm = GameManager::instance;
    const int level = gm ? std::clamp(TableAt(gm->upgradeArr, AbilityGrenade::kSlot), 0, 3) : 0;
    if (img) img->SetSprite("Player/Grenades/Grenade" + std::to_string(level));
    col = object().GetComponent<fm::TriggerArea>();
    stopX = finish.x;
    const ArcCurve k = ArcThrough(start, finish);
    a = k.a;
    b = k.b;
    c = k.c;
    posVec3.z = kFlightZ;
    dx = start.x + kFirstPoint;
    speed = finish.x - start.x;
}

void Grenade::OnFrame() {
    if (dx < stopX) {
        posVec3.x = dx;
        posVec3.y = c + (dx * b + dx * (dx * a));
        dx += speed * fm::Time::deltaTime();
        object().SetPosition(posVec3);
        object().Rotate({0, 0, kSpin});
        return;
    }
    Explode();
}

void Grenade::Explode() {
    colliders.fill(nullptr);
    if (col) fm::OverlapArea(*col, contactFilter, colliders);
    const GameManager* gm = GameManager::instance;
    const int damage = gm && gm->player ? gm->player->dam_grenade : 0;
    for (size_t i = colliders.size(); i-- > 0;) {
        fm::TriggerArea* hit = colliders[i];
        if (!hit || hit->object().tag != "Enemy") continue;
        if (auto* enemy = hit->object().GetComponent<E_Base>()) enemy->DamExplosion(damage);
    }
    colliders.fill(nullptr);  // the buffer never outlives the frame
    if (SoundManager::instance) SoundManager::instance->PlaySound(Sound::HeroGrenadeExplosion);
    if (explosionPref) fm::Instantiate(explosionPref, object().position());
    fm::Destroy(object());
}

// ---- what --dump-state shows of the abilities in a battle: "abilities" holds what each button has left
// and the machine gun's state. It lives in a file the game cannot do without: the linker leaves out a
// file of the library that nothing calls, and a contributor alone in one would never run.

namespace {

// The first script of type T in the scene, or null.
template <class T>
const T* FirstOf(fm::Engine& engine) {
    for (fm::SceneObject* o : engine.AllObjects())
        if (const T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

// A button's count, or null when the battle has no such button.
template <class T>
nlohmann::json Count(fm::Engine& engine) {
    const T* b = FirstOf<T>(engine);
    return b ? nlohmann::json(b->num) : nlohmann::json();
}

const StateContributor kDump("Abilities", [](nlohmann::json& out) {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->LM) return;
    fm::Engine& engine = fm::Engine::Current();
    nlohmann::json& a = out["abilities"];
    a["AbilityGrenade"] = Count<AbilityGrenade>(engine);
    a["BtnKnife"] = Count<BtnKnife>(engine);
    a["Btn_Dog"] = Count<Btn_Dog>(engine);
    a["num_ammo"] = gm->num_ammo;
    a["isMachine"] = gm->isMachine;
});

}  // namespace
