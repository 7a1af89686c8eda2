#include "battle/aim.h"

#include <algorithm>

#include "battle/player.h"
#include "core/game_manager.h"
#include "core/state_dump.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

// The object of an area that takes the crosshair's hit ("Damage", the entry of an enemy and of a box), or
// the nearest object above it that does: a figure's area may sit on one of its parts. The enemies and
// boxes build on the battle, so the crosshair meets them by their entry's name.
fm::SceneObject* HitTakerOf(fm::SceneObject& o) {
    for (fm::SceneObject* at = &o; at; at = at->parent())
        if (at->TakesOperation("Damage")) return at;
    return nullptr;
}

}  // namespace

// ---- the crosshair

void Aim::OnFirstFrame() {
    GM = GameManager::instance;
    posVec3 = object().position();
}

void Aim::OnFrame() {
    const float camX = GM ? GM->camPosX : 0.0f;
    const float left = camX - kLeft, right = camX + kRight;
    if (!isMoved) {
        posVec3.x = std::clamp(posVec3.x, left, right);
        object().SetPosition(posVec3);
        return;
    }
    if (const fm::Camera* cam = fm::Camera::main()) {
        const fm::Ray ray = cam->ScreenPointToRay(fm::Input::pointerPosition());
        const fm::Vec3 at = ray.origin + ray.direction * distance;
        object().SetPosition(
            {std::clamp(at.x, left, right), std::clamp(at.y, kLow, kHigh), object().position().z});
    }
    // A quick second touch in the frame of the lift goes on dragging.
    if (fm::Input::letGoThisFrame()) Release();
}

void Aim::StartMove() {
    if (isMoved) return;
    isMoved = true;
    const fm::Camera* cam = fm::Camera::main();
    distance = cam ? Distance(object().position(), cam->object().position()) : 0.0f;
}

void Aim::Release() {
    const fm::Vec3 at = object().position();
    posVec3.x = at.x;
    posVec3.y = at.y;
    isMoved = false;
}

// One timer for enemies and boxes alike: at most one hit every 0.3 s, whatever lies under it.
bool Aim::TakeHit() {
    if (timer > fm::Time::time()) return false;
    timer = fm::Time::time() + kHitEvery;
    if (playerScr) playerScr->Attack();
    return true;
}

void Aim::OnTriggerStay(fm::TriggerArea& other) {
    fm::SceneObject& o = other.object();
    if (o.tag != "Enemy" && o.tag != "Box") return;
    if (fm::SceneObject* taker = HitTakerOf(o); taker && TakeHit())
        taker->SendOperation("Damage", fm::Random::Range(kHitMin, kHitMax));
}

// ---- the aim field

void AimField::OnFirstFrame() {
    GM = GameManager::instance;
}

void AimField::OnFrame() {
    if (GM) posVec3.x = GM->camPosX;
    object().SetPosition(posVec3);
}

void AimField::OnPress() {
    if (aim) aim->StartMove();
}

namespace {
// In a battle: where the crosshair is and whether it follows the pointer, and the camera's fit.
const StateContributor kDump("Aim", [](nlohmann::json& out) {
    const fm::SceneObject* o = fm::Engine::Current().FindByName("Aim");
    const Aim* aim = o ? o->GetComponent<Aim>() : nullptr;
    if (!aim) return;
    const fm::Vec3 at = o->position();
    out["aim"] = {{"x", JsonFloat(at.x)}, {"y", JsonFloat(at.y)}, {"isMoved", aim->isMoved}};
    if (const fm::Camera* cam = fm::Camera::main())
        out["camera"] = {{"size", JsonFloat(cam->orthographicSize)},
                         {"x", JsonFloat(cam->object().position().x)}};
});
}  // namespace
