#include "enemies/flyers.h"

#include <cmath>

#include "audio/sound_manager.h"
#include "battle/level_manager.h"
#include "battle/pool.h"
#include "core/game_manager.h"
#include "enemies/e_hp.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace {

constexpr float kSwing = 1.5f;                   // half the figure-eight's width and height
constexpr float kStepX = 0.02f, kStepY = 0.01f;  // radians per frame: x swings twice as fast
constexpr float kRiseTo = 13.0f, kRiseTime = 6.0f;
constexpr float kMoveTime = 2.0f;  // the boss's flight between two points, seconds
constexpr int kLastPoint = 4;

// One frame along the figure-eight about (posX, posY).
void HoverStep(fm::SceneObject& o, float posX, float posY, float& ang1, float& ang2, fm::Vec2& posHelic) {
    posHelic.x = posX + kSwing * std::sin(ang1);
    ang1 += kStepX;
    posHelic.y = posY + kSwing * std::sin(ang2);
    ang2 += kStepY;
    o.SetPosition({posHelic.x, posHelic.y, o.position().z});  // z only orders the drawing
}

// A killed flyer pays like any enemy, loses its crew and rises out of the view, then goes.
void FlyAway(E_Base& e, const fm::Ref<fm::SceneObject>& leg) {
    GameManager& gm = *e.GM;
    gm.cur_money += e.money;
    if (gm.LM) gm.LM->UpdateMoney();
    gm.freeExp += e.exp;
    gm.cur_enemies += 1;
    const fm::Vec3 at = e.object().position();
    if (Pool* pool = gm.pool.get()) {
        for (int i = 0; i < 4; ++i) pool->bone(at);
        for (int i = 0; i < 3; ++i) pool->money(at);
        pool->scull(at);
    }
    e.Unlist();
    // Its activation routine may still be waiting for its next check, which would bring it back.
    e.StopRoutine("CheckActive");
    if (e.hp) e.hp->object().SetActive(false);
    ShowPart(e.bodyAim, false);
    ShowPart(leg, false);
    e.isActive = false;
    if (e.SM) e.SM->DieMan();
    fm::Ref<E_Base> self(&e);
    fm::Tweens::MoveY(e.object(), kRiseTo, kRiseTime).OnComplete([self] {
        if (self) self->Free();
    });
}

}  // namespace

// ---- En_22

void En_22::ExtraInit() {
    const fm::Vec3 at = object().position();
    posX = at.x;
    posY = at.y;
}

void En_22::Attack() {
    E_Base::Attack();
    HoverStep(object(), posX, posY, ang1, ang2, posHelic);
}

void En_22::Die() {
    FlyAway(*this, leg);
}

// ---- Boss

void Boss::ExtraInit() {
    const fm::Vec3 at = object().position();
    posX = at.x;
    posY = at.y;
}

void Boss::Aiming() {
    if (numPoz >= kLastPoint) return;
    const int k = numPoz + 1;
    // In double precision, product by product: at 40 % of 1000 the threshold comes out as 399.
    const double t = static_cast<double>(maxLife) + (k * -0.2) * static_cast<double>(maxLife);
    if (t < curLife) return;
    numPoz = k;
    curLife = static_cast<int>(t);
    const size_t i = static_cast<size_t>(k);
    if (i < posArr.size() && posArr[i]) {
        const fm::Vec3 p = posArr[i]->position();
        posX = p.x;
        posY = p.y;
    }
    ang1 = ang2 = 0;
    fm::Ref<Boss> self(this);
    fm::Tweens::Move(object(), {posX, posY, object().position().z}, kMoveTime).OnComplete([self] {
        if (self) self->StopMove();
    });
    isActive = false;
    Unlist();
    // Out of the fight until the flight is over, even if the check after its activation is still to come.
    StopRoutine("CheckActive");
}

void Boss::Attack() {
    Burst("Boss");
    if (isActive) HoverStep(object(), posX, posY, ang1, ang2, posHelic);
}

void Boss::PlayAnimation() {
    if (animationGun) animationGun->Play("Boss");
}

void Boss::StopMove() {
    StartRoutine("CheckActive", E_Base::CheckActive());
}

void Boss::Die() {
    FlyAway(*this, leg);
}
