/*
 * Turns attack animations into projectiles. Attack only names the animation; AnimationEvent later
 * copies a template and starts the copy with Init from a point beside the thrower. The two enemies
 * that begin closed in hide parts in ExtraInit, and their CheckActive lists the same parts for
 * OpenThenActivate.
 */
#include "enemies/throwers.h"

#include "core/game_manager.h"
#include "enemies/projectiles.h"

namespace {

// Lets an arc projectile go from `offset` off the thrower, at the hero, with the thrower's damage.
void Lob(E_Base& e, const fm::Template& t, fm::Vec2 offset) {
    if (!t) return;
    const fm::Vec3 p = e.object().position();
    fm::SceneObject& o = fm::Instantiate(t);
    // The hero's position is read once, at release, so he can walk away from the landing point
    // during the flight.
    if (auto* g = o.GetComponent<EnGrenade>())
        g->Init({p.x + offset.x, p.y + offset.y, 0}, HeroPosition(e.GM), e.damage);
}

}  // namespace

// ---- En_14

void En_14::ExtraInit() {
    ShowPart(legs, false);
    ShowPart(door, false);
    if (fm::SceneObject* bar = HpObject()) bar->SetActive(false);
    ShowPart(bodyAim, false);
}

void En_14::Attack() {
    AnimatedAttack("BigKnife");
}

fm::Routine En_14::CheckActive() {
    return OpenThenActivate({.distance = 3,
                             .interval = 1,
                             .isOpen = &isOpen,
                             .atOpening = {door},
                             .atActivation = {HpObject(), bodyAim, legs}});
}

// ---- En_21

void En_21::Attack() {
    AnimatedAttack("BarrelMan");
}

void En_21::AnimationEvent() {
    // Offsets are added to the thrower's position: from (5, 1) the barrel starts at (3.8, 2.8).
    Lob(*this, barrelPref, {-1.2f, 1.8f});
}

// ---- En_29

void En_29::Attack() {
    AnimatedAttack("MineMan");
}

void En_29::AnimationEvent() {
    Lob(*this, minePref, {-0.9f, 0.9f});
}

// ---- En_30

void En_30::ExtraInit() {
    ShowPart(win, false);
    if (fm::SceneObject* bar = HpObject()) bar->SetActive(false);
    ShowPart(bodyAim, false);
}

void En_30::Attack() {
    AnimatedAttack("WinGrenade");
}

void En_30::AnimationEvent() {
    Lob(*this, minePref, {-0.9f, 0.9f});
}

fm::Routine En_30::CheckActive() {
    return OpenThenActivate({.distance = 3,
                             .interval = 0.5f,
                             .isOpen = &isOpen,
                             .atOpening = {win},
                             .atActivation = {HpObject(), bodyAim}});
}

// ---- En_32

void En_32::Attack() {
    AnimatedAttack("RocketMan");
}

void En_32::AnimationEvent() {
    if (!rocketPref) return;
    const fm::Vec3 p = object().position();
    fm::SceneObject& o = fm::Instantiate(rocketPref);
    // Unlike in Lob, the thrower's damage is not passed on: EnRocket sets its own when it lands.
    if (auto* r = o.GetComponent<EnRocket>()) r->Init({p.x - 1.5f, p.y + 0.5f, 0}, HeroPosition(GM));
}
