#include "abilities/btn_knife.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "abilities/throw_aim.h"
#include "audio/sound_manager.h"
#include "battle/player.h"
#include "core/game_manager.h"
#include "enemies/e_base.h"
#include "enemies/hazards.h"

// ---- the button

void BtnKnife::OnFirstFrame() {
    GM = GameManager::instance;
    SM = SoundManager::instance;
    if (!GM || !ability_.Open(*GM)) return;
    num = GM->curLevel != 0 ? TableAt(GM->ammoArr, kAmmoSlot) + 1 : kTutorialKnives;
    mainCamera = fm::Camera::main();
    ability_.ShowCount(num);
}

fm::SceneObject* BtnKnife::Mark() const {
    return trajectoryKnife ? &trajectoryKnife->object() : nullptr;
}

void BtnKnife::InitTrace() {
    if (!isAvaliable || num <= 0) return;
    aim_.Start(GM);
}

void BtnKnife::OnFrame() {
    if (!aim_.Aiming(GM)) return;
    const fm::Vec3 from = hero ? hero->object().localPosition() : fm::Vec3{};
    mouseInWorld = PointerInWorld(mainCamera.get(), kThrowAimZ);
    if (trajectoryKnife) trajectoryKnife->ShowTrajectory(from.XY(), mouseInWorld.XY());
    if (!aim_.Released(*GM, mouseInWorld)) return;
    if (GM->curLevel != 0) num -= 1;  // the first mission's knives never run out
    ability_.Spend(*GM, num);
    if (SM) SM->PlaySound(Sound::KnifeThrow);
    if (knife) {
        fm::SceneObject& copy = fm::Instantiate(knife);
        if (auto* k = copy.GetComponent<Knif>()) k->Init(from, mouseInWorld);
    }
}

// ---- the line

void TraectoryKnife::OnFirstFrame() {
    lineRenderer = object().GetComponent<fm::LineRenderer>();
    for (auto* line : {lineRenderer.get(), shadow.get()})
        if (line) line->SetPositionCount(2);
    object().SetActive(false);
}

void TraectoryKnife::ShowTrajectory(fm::Vec2 start, fm::Vec2 finish) {
    for (auto* line : {lineRenderer.get(), shadow.get()}) {
        if (!line) continue;
        line->SetPosition(0, {start.x, start.y, 0});
        line->SetPosition(1, {finish.x, finish.y, 0});
    }
    // The mark keeps its own depth, in front of the figures (the points' z orders nothing).
    if (aim) aim->SetPosition({finish.x, finish.y, aim->position().z});
}

// ---- the knife in flight

void Knif::Init(fm::Vec3 _start, fm::Vec3 _finish) {
    object().SetPosition(_start);
    finish = _finish.XY();
    const GameManager* gm = GameManager::instance;
    const int level = gm ? std::clamp(TableAt(gm->upgradeArr, BtnKnife::kSlot), 0, 3) : 0;
    if (img) img->SetSprite("Player/Knifes/Knife" + std::to_string(level));
    const fm::Vec2 d = (_finish - _start).XY();
    const float length = d.Length();
    // A target on its own place, to the rounding of a pointer turned into the world, gives no line: the
    // knife stays, rather than flying off the way the rounding happens to point.
    direction = length > kSamePlace ? d * (1.0f / length) : fm::Vec2{};
    timer = fm::Time::time() + kLifetime;
}

void Knif::OnStep() {
    if (!isStuck) Fly();
    if (isActive) {
        if (fm::Time::time() > timer) Free();
        return;
    }
    if (Distance(object().position().XY(), finish) < kArming) isActive = true;
}

void Knif::Fly() {
    if (sprite) sprite->Rotate(rotation);
    const fm::Vec3 at = object().position();
    fm::Vec3 next{at.x + direction.x * kStep, at.y + direction.y * kStep, at.z};
    const GameManager* gm = GameManager::instance;
    const float ground = gm ? gm->groundY : next.y;
    if (direction.y < 0 && next.y < ground) {
        // Where its line meets the ground, its picture (pointing along +x) along the line.
        const float k = (ground - at.y) / direction.y;
        next = {at.x + direction.x * k, ground, at.z};
        isStuck = isActive = true;
        if (sprite)
            sprite->SetLocalEulerAngles(
                {0, 0, std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>});
    }
    object().SetPosition(next);
}

void Knif::OnTriggerStay(fm::TriggerArea& other) {
    // One hit: a knife that has struck is gone, whatever else it touches in the same step.
    if (!isActive || object().destroyRequested()) return;
    fm::SceneObject& o = other.object();
    if (o.tag == "Enemy") {
        const GameManager* gm = GameManager::instance;
        if (auto* enemy = o.GetComponent<E_Base>())
            enemy->DamKnife(gm && gm->player ? gm->player->dam_knife : 0);
        Free();
    } else if (o.tag == "ElectroBox") {
        if (auto* box = o.GetComponent<BoxElectro>()) box->OffElectro();
        Free();
    }
}

void Knif::Free() {
    fm::Destroy(object());
}
