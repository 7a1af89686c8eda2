#include "enemies/e_base.h"

#include <cmath>
#include <numbers>

#include "audio/sound_manager.h"
#include "battle/level_manager.h"
#include "battle/player.h"
#include "battle/pool.h"
#include "core/game_manager.h"
#include "core/state_dump.h"
#include "enemies/e_hp.h"
#include "enemies/enemy_bounds.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace {
// Within this distance right of the battle camera an enemy wakes up.
constexpr float kActivationDistance = 12.0f;
}  // namespace

void E_Base::OnCreated() {
    Expose("AnimationEvent", [this] { AnimationEvent(); });
    // The entries the battle reaches by name (the hero's gunfire, the crosshair's hit), since the
    // enemies build on it.
    Expose("DamGun", [this](int n) { DamGun(n); });
    Expose("Damage", [this](int n) { Damage(n); });
}

void E_Base::OnFirstFrame() {
    GM = GameManager::instance;
    SM = SoundManager::instance;
    if (!GM) return;
    ExtraInit();
    // Counted at the first frame, not on waking, so the total includes enemies still asleep.
    GM->max_enemies += 1;
    const int L = GM->curLevel;
    // Hit points must come first, as experience is computed from them. In mission 1 with hp_level
    // 2, maxLife is 240, money is 10 and exp is 2 * 240 * 1.4 = 672: hp_level counts twice there.
    maxLife = static_cast<int>(hp_level * static_cast<float>(TableAt(GM->en_hp_arr, L)));
    curLife = maxLife;
    exp = static_cast<int>(hp_level * static_cast<float>(maxLife) * 1.4f);
    money = static_cast<int>(hp_level * static_cast<float>(TableAt(GM->en_reward_arr, L)));
    damage = static_cast<int>(dam_level * static_cast<float>(TableAt(GM->en_dam_arr, L)));
    if (animationGun) animationGun->enabled = false;
    StartRoutine("CheckActive", CheckActive());
}

fm::Routine E_Base::CheckActive() {
    for (;;) {
        if (isActive) co_return;
        // The difference is signed, so an enemy left of the camera wakes too. With the camera at
        // 30, one at 41.5 wakes and one at 42 sleeps on until a later check, a second apart.
        if (object().position().x - GM->camPosX < kActivationDistance) Activate();
        co_await fm::Wait(1.0f);
    }
}

// With setTimer the first attack waits at least a second; without it the timer set earlier stays
// in force.
void E_Base::Activate(bool setTimer) {
    isActive = true;
    GM->enemiesArr.emplace_back(this);
    GM->isChange = true;
    if (setTimer) timer = fm::Time::time() + 1.0f;
}

// Wakes an enemy in two stages: the first check within range opens it, and the next one,
// r.interval later, activates it. `r` is taken by value so that the routine keeps its own copy
// across the waits, but the flag behind isOpen must outlive the routine.
fm::Routine E_Base::OpenThenActivate(Reveal r) {
    for (;;) {
        if (!*r.isOpen) {
            if (object().position().x - GM->camPosX < r.distance) {
                *r.isOpen = true;
                for (const auto& part : r.atOpening) ShowPart(part, true);
                EnablePart(r.boxAtOpening, true);
                if (r.timerAtOpening) timer = fm::Time::time() + 1.0f;
            }
        } else {
            for (const auto& part : r.atActivation) ShowPart(part, true);
            EnablePart(r.boxAtActivation, true);
            Activate(!r.timerAtOpening);
            co_return;
        }
        co_await fm::Wait(r.interval);
    }
}

// Starts the attack animation and sets the next attack time, but does no damage itself, unlike
// Attack.
void E_Base::AnimatedAttack(const char* state) {
    if (!(timer < fm::Time::time())) return;
    if (animationGun) animationGun->enabled = true;
    timer = fm::Time::time() + delay + fm::Random::Range(0.1f, 1.0f);
    if (animationGun) {
        animationGun->Reset();
        animationGun->Play(state);
    }
}

fm::SceneObject* E_Base::HpObject() const {
    return hp ? &hp->object() : nullptr;
}

void ShowPart(const fm::Ref<fm::SceneObject>& part, bool shown) {
    if (part) part->SetActive(shown);
}

void EnablePart(const fm::Ref<fm::TriggerArea>& area, bool enabled) {
    if (area) area->enabled = enabled;
}

void E_Base::OnFrame() {
    if (!GM || !GM->isPlay || !isActive) return;
    // Death is handled here and not in Damage, so several hits between two frames bring one
    // reward, and an enemy hit while the battle is stopped dies when it runs again.
    if (curLife != 0) {
        Aiming();
        Attack();
    } else {
        Die();
    }
}

void E_Base::SoundAttack() {
    if (SM) SM->Gun_2();
}

void E_Base::Aiming() {
    if (!bodyAim) return;
    const fm::Vec3 at = object().position();
    const fm::Vec2 v{GM->playerPos.x - at.x, GM->playerPos.y - at.y};
    const float len = v.Length();
    // The clamp keeps a rounding error from pushing the cosine past 1, where acos gives NaN. A
    // player at the very same spot counts as angle 0.
    const float a =
        len > 0 ? std::acos(std::clamp(v.x / len, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float> : 0;
    // acos gives 0 to 180 whether the player is above or below, so the height picks the sign. Zero
    // rotation points left: a player up and to the left at 45 degrees gives 135 - 180 = -45, and
    // one level on the left gives -360, no turn at all.
    const float z = at.y < GM->playerPos.y ? a - 180.0f : -a - 180.0f;
    bodyAim->SetEulerAngles({0, 0, z});
}

void E_Base::Attack() {
    if (!(timer < fm::Time::time())) return;
    if (animationGun) animationGun->enabled = true;
    // The random part keeps enemies with equal delays from firing in step: a delay of 2 gives a
    // shot every 2.1 to 2.5 s.
    timer = fm::Time::time() + delay + fm::Random::Range(0.1f, 0.5f);
    if (animationGun) animationGun->Reset();
    PlayAnimation();
    if (GM->player) GM->player->DamGun(damage);
    SoundAttack();
}

void E_Base::PlayAnimation() {
    if (animationGun) animationGun->Play("EnemyGun");
}

void E_Base::DamGun(int n) {
    Damage(n);
}

void E_Base::DamKnife(int n) {
    Damage(n);
}

void E_Base::DamExplosion(int n) {
    Damage(n);
}

void E_Base::Damage(int n) {
    // A sleeping enemy can't be hurt.
    if (!isActive || !GM) return;
    curLife -= n;
    // Shows the full hit, even beyond the life left: 50 against 30 shows 50 and leaves 0.
    if (GM->pool) GM->pool->damage(object().position(), n);
    if (curLife <= 0) curLife = 0;
    // An enemy with no hit points at all reads as an empty bar rather than a division by zero.
    if (hp) hp->ScaleUpdate(maxLife > 0 ? static_cast<float>(curLife) / static_cast<float>(maxLife) : 0.0f);
}

void E_Base::Die() {
    // Added before UpdateMoney is called, so that the new sum is there to be read.
    GM->cur_money += money;
    if (GM->LM) GM->LM->UpdateMoney();
    GM->freeExp += exp;
    GM->cur_enemies += 1;
    const fm::Vec3 at = object().position();
    if (Pool* pool = GM->pool.get()) {
        for (int i = 0; i < 4; ++i) pool->bone(at);
        for (int i = 0; i < 3; ++i) pool->money(at);
        pool->scull(at);
    }
    if (SM) SM->DieMan();
    Free();
}

void E_Base::Free() {
    // A second call must not unlist or destroy the object again.
    if (isFree) return;
    isFree = true;
    Unlist();
    fm::Destroy(object());
}

void E_Base::Unlist() {
    if (!GM) return;
    auto& list = GM->enemiesArr;
    // Counting down with the test before the decrement also copes with an empty list, where an
    // unsigned size - 1 would wrap.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].get() == this) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // Set only when an entry was really removed; an enemy that never woke leaves the
            // hero's target alone.
            GM->isChange = true;
            return;
        }
}

void E_aim::OnCreated() {
    GM = GameManager::instance;
}

namespace {
// Every enemy of the battle, active or not, in creation order, with where it is in the window (pixels,
// y down: what a real drag aims at).
const StateContributor kDump("Enemies", [](nlohmann::json& out) {
    if (!GameManager::instance || !GameManager::instance->LM) return;
    const fm::Camera* cam = fm::Camera::main();
    nlohmann::json list = nlohmann::json::array();
    for (fm::SceneObject* o : fm::Engine::Current().FindAllWithTag("Enemy"))
        if (const E_Base* e = o->GetComponent<E_Base>()) {
            const fm::Vec2 at = cam ? cam->WorldToScreenPoint(o->position()) : fm::Vec2{};
            // Its area and its bar in the window: [left, top, right, bottom].
            nlohmann::json bounds;
            if (cam) {
                const WorldBox b = FightingBox(*e, false);
                const fm::Vec2 tl = cam->WorldToScreenPoint({b.left, b.top, 0}),
                               br = cam->WorldToScreenPoint({b.right, b.bottom, 0});
                bounds = {static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x),
                          static_cast<int>(br.y)};
            }
            list.push_back({{"kind", o->name},
                            {"bounds", bounds},
                            {"x", JsonFloat(o->position().x)},
                            {"y", JsonFloat(o->position().y)},
                            {"hp", e->curLife},
                            {"active", e->isActive},
                            {"screen", {static_cast<int>(at.x), static_cast<int>(at.y)}}});
        }
    out["enemies"] = list;
});
}  // namespace
