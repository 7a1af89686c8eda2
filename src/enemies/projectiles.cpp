#include "enemies/projectiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/sound_manager.h"
#include "battle/level_manager.h"
#include "battle/player.h"
#include "core/game_manager.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace {

constexpr float kLandSpread = 0.5f;      // the landing point strays this far either side of the target
constexpr float kFirstDrawn = 0.5f;      // a grenade is first drawn this far right of its start
constexpr float kFlightZ = 1;            // draw depth of an arc in flight
constexpr float kGrenadeSpin = 10;       // degrees per frame
constexpr float kMineSpin = 2;           // degrees per frame
constexpr float kStraightFlight = 0.8f;  // seconds of a knife's or a rocket's flight
constexpr float kHitRange = 1;           // a knife or rocket this near the hero hits him
constexpr int kKnifeTableLevel = 6;      // a knife deals twice this mission's enemy damage, in any mission
constexpr int kRocketMin = 100, kRocketMax = 150;  // a rocket's damage, the upper end excluded

// Unsigned angle in degrees between +x and v; 0 for a zero vector.
float AngleFromX(fm::Vec2 v) {
    const float len = v.Length();
    if (len <= 0) return 0;
    return std::acos(std::clamp(v.x / len, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
}

Player* Hero(const GameManager* gm) {
    return gm ? gm->player.get() : nullptr;
}

}  // namespace

fm::Vec3 HeroPosition(const GameManager* gm) {
    const Player* p = Hero(gm);
    return p ? p->object().position() : fm::Vec3{};
}

// ---- the arc

void EnGrenade::Init(fm::Vec3 start, fm::Vec3 finish, int _power) {
    GM = GameManager::instance;
    if (SoundManager::instance) SoundManager::instance->PlaySound(Sound::Explosion);
    power = _power;
    object().SetPosition(start);
    col = object().GetComponent<fm::TriggerArea>();
    const float g = GM ? GM->groundY : -2.5f;
    const float x0 = start.x, y0 = start.y;
    const float x2 = finish.x + fm::Random::Range(-kLandSpread, kLandSpread);
    stopX = x2;
    const float x1 = x0 + (x0 - x2) * -0.5f;
    const float y1 = hight + (y0 > g ? y0 : g);
    posVec3.z = kFlightZ;
    if (!(x2 < x0)) {
        // No leftward flight: the curve would divide by zero or run off to the right for ever. It goes
        // off where it stands instead, on its first frame.
        a = b = 0;
        c = y0;
        speed = 0;
        dx = stopX;
        return;
    }
    // The parabola through (x0, y0) and (x1, y1) that meets the ground line g at x2.
    const float lineAtX2 = (x1 * y0 + x2 * (y1 - y0) - y1 * x0) / (x1 - x0);
    a = (g - lineAtX2) / (x2 * (x2 - x0 - x1) + x0 * x1);
    b = (y1 - y0) / (x1 - x0) - (x1 + x0) * a;
    c = (x1 * y0 - y1 * x0) / (x1 - x0) + x1 * (a * x0);
    speed = x0 - x2;  // one second across, whatever the distance
    dx = x0 + kFirstDrawn;
}

void EnGrenade::ExtraUpdate() {
    if (img) img->Rotate({0, 0, kGrenadeSpin});
}

void EnGrenade::OnFrame() {
    if (dx > stopX) {
        posVec3 = {dx, a * dx * dx + b * dx + c, kFlightZ};
        dx -= speed * fm::Time::deltaTime();
        object().SetPosition(posVec3);
        ExtraUpdate();
    } else {
        Explode();
    }
}

void EnGrenade::Explode() {
    colliders.fill(nullptr);
    if (col) fm::OverlapArea(*col, contactFilter, colliders);
    for (size_t i = colliders.size(); i-- > 0;) {
        fm::TriggerArea* hit = colliders[i];
        if (!hit || hit->object().tag != "Player") continue;
        if (auto* hero = hit->object().GetComponent<Player>()) hero->DamExplosion(power);
    }
    colliders.fill(nullptr);  // the buffer never outlives the frame
    if (explosionPref) fm::Instantiate(explosionPref, object().position());
    if (SoundManager::instance) SoundManager::instance->Explosion_2();
    if (GM && GM->LM) GM->LM->Shake();
    fm::Destroy(object());
}

void EnMine::ExtraUpdate() {
    if (img) img->Rotate({0, 0, kMineSpin});
}

// ---- straight flights

void EnKnife::Init(fm::Vec3 _start, fm::Vec3 _finish) {
    start = _start;
    object().SetPosition(start);
    fm::Tweens::Move(object(), _finish, kStraightFlight).SetEase(fm::Ease::InSine).OnComplete([this] {
        CheckDamage();
    });
}

void EnKnife::OnStep() {
    object().Rotate(rotation);
}

void EnKnife::CheckDamage() {
    const GameManager* gm = GameManager::instance;
    if (Player* hero = Hero(gm)) {
        if (Distance(object().position().XY(), hero->object().position().XY()) < kHitRange)
            hero->DamExplosion(2 * TableAt(gm->en_dam_arr, kKnifeTableLevel));
    }
    fm::Destroy(object());
}

void EnRocket::Init(fm::Vec3 _start, fm::Vec3 _finish) {
    object().SetPosition(_start);
    const float r = fm::Random::Range(-kLandSpread, kLandSpread);
    const fm::Vec3 target{_finish.x + r, _finish.y, _finish.z};
    fm::Tweens::Move(object(), target, kStraightFlight).OnComplete([this] { CheckDamage(); });
    // Drawn pointing left, it is turned once to point at where it goes.
    const float angle = AngleFromX((target - _start).XY());
    object().SetEulerAngles({0, 0, _start.y < target.y ? angle - 180.0f : -angle - 180.0f});
}

void EnRocket::CheckDamage() {
    if (Player* hero = Hero(GameManager::instance)) {
        if (Distance(object().position().XY(), hero->object().position().XY()) < kHitRange)
            hero->DamExplosion(fm::Random::Range(kRocketMin, kRocketMax));
    }
    if (explosionPref) fm::Instantiate(explosionPref, object().position());
    fm::Destroy(object());
}

// ---- throwing parts of attack animations

void KnifeEn14::OnCreated() {
    Expose("DropKnife", [this] { DropKnife(); });
}

void KnifeEn14::DropKnife() {
    const fm::Vec3 p = object().position();
    vec3 = {p.x - 0.8f, p.y + 0.8f, p.z};
    if (!grenadePref || !Hero(GameManager::instance)) return;
    fm::SceneObject& copy = fm::Instantiate(grenadePref);
    if (auto* knife = copy.GetComponent<EnKnife>()) knife->Init(vec3, HeroPosition(GameManager::instance));
}

void Drop::OnCreated() {
    Expose("DropGrenade", [this] { DropGrenade(); });
}

void Drop::DropGrenade() {
    GM = GameManager::instance;
    const fm::Vec3 p = object().position();
    vec3 = {p.x - 1, p.y + 1, p.z};
    if (!GM || !grenadePref || !Hero(GM)) return;
    fm::SceneObject& copy = fm::Instantiate(grenadePref);
    const int power = static_cast<int>(dam_level * static_cast<float>(TableAt(GM->en_dam_arr, GM->curLevel)));
    if (auto* grenade = copy.GetComponent<EnGrenade>()) grenade->Init(vec3, HeroPosition(GM), power);
}
