#include "battle/player.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "audio/sound_manager.h"
#include "battle/level_manager.h"
#include "battle/pool.h"
#include "core/game_manager.h"
#include "core/state_dump.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace {

constexpr float kNear = 7.0f;          // an active enemy this far right of him (or anywhere left) stops him
constexpr float kAccel = 0.005f;       // per step, walking
constexpr float kBrake = 0.02f;        // per step, braking
constexpr float kRunBack = 0.06f;      // per step, fallen
constexpr float kFlash = 0.5f;         // start width of a shot's flash
constexpr float kFlashFade = 0.08f;    // per step
constexpr float kWinPast = 10.0f;      // he wins this far past the end line
constexpr float kOffView = 12.0f;      // fallen, the report opens when he is this far left of the camera
constexpr float kBestStart = 100.0f;   // enemies this far away or more are never chosen
constexpr float kMachineDelay = 0.1f;  // seconds between machine-gun shots

// Unsigned angle in degrees between +x and v; 0 for a zero vector.
float AngleFromX(fm::Vec2 v) {
    const float len = v.Length();
    if (len <= 0) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
    return std::acos(std::clamp(v.x / len, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
}

void SetStartWidth(const fm::Ref<fm::LineRenderer>& line, float w) {
    if (line) line->startWidth = w;
}

void Show(const fm::Ref<fm::SceneObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void Player::OnFirstFrame() {
    GM = GameManager::instance;
    SM = SoundManager::instance;
    if (!GM) return;
    GM->player = fm::Ref<Player>(this);
    posX = object().position().x;
    if (fm::SceneObject* stop = fm::FindWithTag("StopLine")) maxDistance = stop->position().x + kWinPast;
    for (auto* line : {lineGun.get(), lineMachine.get()})
        if (line) line->startWidth = line->endWidth = 0;
    Show(bodyGun, true);
    Show(bodyMachine, false);

    const auto& up = GM->upgradeArr;
    const auto level = [&](Slot s) { return UpgradeLevel(up, s); };
    const int gunLevel = level(Slot::Gun), machineLevel = level(Slot::MachineGun);
    const auto dress = [](const fm::Ref<fm::SpriteRenderer>& r, const std::string& path) {
        if (r) r->SetSprite(path);
    };
    const std::string head = "Player/Heads/Head_" + std::to_string(level(Slot::LightArmour) + 1);
    const std::string torso = "Player/Bodies/Body_" + std::to_string(level(Slot::HeavyArmour) + 1);
    dress(head_1, head);
    dress(head_2, head);
    dress(body_1, torso);
    dress(body_2, torso);
    dress(gun, "Player/Guns/Gun_" + std::to_string(gunLevel));
    dress(machine, "Player/MachineGuns/Machine_" + std::to_string(machineLevel));
    dress(back, "Player/Backs/Back_" + std::to_string(machineLevel));
    if (machineLevel == -1 && back) back->object().SetActive(false);

    if (gunLevel >= 0 && gunLevel <= 3)
        gun_sound = SoundId(Sound::Pistol0) + gunLevel;  // one pistol shot a level
    dam_gun = TableAt(GM->gun_damage, TableAt(GM->ammoArr, 0));
    const int rate = TableAt(GM->gun_delay, gunLevel);
    if (rate > 0) delay = 60.0f / static_cast<float>(rate);
    if (machineLevel != -1) dam_machine = TableAt(GM->machine_damage, machineLevel);
    dam_knife = TableAt(GM->knife_damage, level(Slot::Knife));
    if (level(Slot::Dog) != -1) dam_dog = TableAt(GM->dog_damage, level(Slot::Dog));
    if (level(Slot::Grenade) != -1) dam_grenade = TableAt(GM->grenade_damage, level(Slot::Grenade));
    if (level(Slot::LightArmour) != -1)
        armor_bullet = 1.0f - TableAt(GM->bullet_protection, level(Slot::LightArmour));
    if (level(Slot::HeavyArmour) != -1)
        armor_explosion = 1.0f - TableAt(GM->explosion_protection, level(Slot::HeavyArmour));
    max_hp = cur_hp = TableAt(GM->hp, TableAt(GM->ammoArr, 1));
}

void Player::Place() {
    // Position is rebuilt from posX alone, so moving the object directly is undone at the next
    // step.
    object().SetPosition({posX, kLineY, kLineZ});
}

void Player::ShowLegs(bool run) {
    isRun = run;
    Show(legRun, run);
    Show(legStop, !run);
}

void Player::OnStep() {
    if (!GM) return;
    if (!isAlive) {
        posX -= kRunBack;
        Place();
        if (object().position().x < GM->camPosX - kOffView && GM->LM) GM->LM->OpenRepotr();
        return;
    }
    const float x = object().position().x;
    bool near = false;
    for (const auto& ref : GM->enemiesArr) {
        const fm::SceneObject* e = fm::ObjectOf(ref);
        if (e && e->position().x < x + kNear) {
            near = true;
            break;
        }
    }
    if (near) {
        curSpeed = curSpeed > 0 ? curSpeed - kBrake : 0;
        if (isRun) ShowLegs(false);
    } else {
        curSpeed = curSpeed < maxSpeed ? curSpeed + kAccel : maxSpeed;
        if (!isRun) ShowLegs(true);
    }
    posX += curSpeed;
    Place();
    if (width > 0) {
        width = std::max(width - kFlashFade, 0.0f);
        SetStartWidth(lineMachine, width);
        SetStartWidth(lineGun, width);
    }
}

void Player::ChooseTarget() {
    GM->isChange = false;
    const size_t n = GM->enemiesArr.size();
    if (n == 0) {
        target = nullptr;
        return;
    }
    const fm::Vec2 at = object().position().XY();
    float best = kBestStart;
    const fm::Ref<E_Base>* nearest = nullptr;
    for (const fm::Ref<E_Base>& ref : GM->enemiesArr) {
        const fm::SceneObject* e = fm::ObjectOf(ref);
        if (!e) continue;
        const float d = fm::Distance(at, e->position().XY());
        if (d < best) {  // strictly nearer: the earlier of two at the same distance stays
            best = d;
            nearest = &ref;
        }
    }
    if (nearest) target = *nearest;
}

void Player::AimBody() {
    if (!body) return;
    if (const fm::SceneObject* t = fm::ObjectOf(target)) {
        const fm::Vec3 at = object().position(), to = t->position();
        mangle = AngleFromX((to - at).XY());
        body->SetEulerAngles({0, 0, at.y < to.y ? mangle : -mangle});
    } else {
        body->SetEulerAngles({0, 0, 0});
    }
}

void Player::OnFrame() {
    if (!GM || !isAlive) return;
    if (GM->isChange) ChooseTarget();
    AimBody();
    if (posX > maxDistance && GM->isPlay) {
        GM->isStageComplete = true;
        GM->isPlay = false;
        if (GM->LM) GM->LM->OpenRepotr();
        return;
    }
    if (!(timer > fm::Time::time()) && target) {
        timer = fm::Time::time() + delay;
        Attack();
    }
}

void Player::Attack() {
    if (!GM) return;
    fm::LineRenderer* line = nullptr;
    int dam = 0;
    if (!GM->isMachine) {
        if (SM) SM->PlaySound(gun_sound);
        if (animationGun) {
            animationGun->Reset();
            animationGun->Play("ShotGun");
        }
        line = lineGun.get();
        dam = dam_gun;
    } else {
        if (SM) SM->PlaySound(Sound::MachineGunShot);
        GM->num_ammo -= 1;
        if (animationMachine) {
            animationMachine->Reset();
            animationMachine->Play("ShotMachine");
        }
        line = lineMachine.get();
        dam = dam_machine;
    }
    fm::SceneObject* t = fm::ObjectOf(target);
    if (!t) return;
    const float d = fm::Distance(object().position().XY(), t->position().XY());
    if (line) {
        if (line->positionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(1, {d - 1.0f, fm::Random::Range(-0.5f, 0.5f), 0});
    }
    width = kFlash;
    // The enemy record's entry for gunfire, by name: the enemies build on the battle.
    t->SendOperation("DamGun", dam);
}

void Player::Init_Machine() {
    delay = kMachineDelay;
    // Drops what is left of the gun's longer wait, so the first machine shot can come on the next
    // frame. GM->isMachine, which Attack reads, is not set here; the caller must keep it in step.
    timer = 0;
    Show(bodyGun, false);
    Show(bodyMachine, true);
}

void Player::Stop_Machine() {
    if (SM) SM->PlaySound(Sound::MachineGunAway);
    if (GM) {
        const int rate = TableAt(GM->gun_delay, UpgradeLevel(GM->upgradeArr, Slot::Gun));
        if (rate > 0) delay = 60.0f / static_cast<float>(rate);
    }
    Show(bodyGun, true);
    Show(bodyMachine, false);
}

void Player::DamGun(int n) {
    // The cast cuts off the fraction: a hit of 10 at factor 0.75 costs 7, and a small hit may cost
    // nothing.
    Damage(static_cast<int>(armor_bullet * static_cast<float>(n)));
}

void Player::DamExplosion(int n) {
    Damage(static_cast<int>(armor_explosion * static_cast<float>(n)));
}

void Player::Damage(int n) {
    cur_hp -= n;
    // Fallen, his object runs off the view while his figure lies where he fell: later hits show there.
    fm::Vec3 at = object().position();
    if (!isAlive && body) at.x = body->position().x;
    if (GM && GM->pool) GM->pool->heroDamage(at, n);
    if (cur_hp <= 0) {
        cur_hp = 0;
        if (isAlive) Fall();
    }
    scaleHP.x = max_hp > 0 ? static_cast<float>(cur_hp) / static_cast<float>(max_hp) : 0.0f;
    if (lineHp) lineHp->SetLocalScale({scaleHP.x, scaleHP.y, 1});
}

void Player::Fall() {
    isAlive = false;
    // Called whichever weapon is in use, so that he falls with the gun's body shown.
    Stop_Machine();
    ShowLegs(true);
    // A fallen hero's OnStep returns before the fading, so a flash still lit would otherwise stay.
    SetStartWidth(lineMachine, 0);
    SetStartWidth(lineGun, 0);
    if (GM && GM->LM) GM->LM->Stop_follow();
}

fm::Routine Player::CheckFollow() {
    for (;;) {
        // With deltaX 0 he starts the follow at x -7, where the camera's lead of 7 puts it at x 0,
        // its starting place, so the view does not jump.
        if (GM && object().position().x >= -7.0f - GM->deltaX) {
            if (GM->LM) GM->LM->Start_follow();
            StopRoutine("CheckFollow");
        }
        co_await fm::Wait(0.01f);
    }
}

namespace {
const StateContributor kDump("Player", [](nlohmann::json& out) {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->player) return;
    const Player& p = *gm->player;
    out["hero"] = {
        {"posX", JsonFloat(p.posX)}, {"cur_hp", p.cur_hp}, {"max_hp", p.max_hp}, {"isAlive", p.isAlive}};
});
}  // namespace
