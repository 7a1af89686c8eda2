#include "battle/debris.h"

#include <cmath>
#include <string>

#include "battle/number_layout.h"
#include "battle/player.h"
#include "core/comfort.h"
#include "core/game_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace {

// Horizontal speed towards 0 by `grav`, from the side it was thrown to.
void Slow(float& speed, float grav, bool isRight) {
    // The side decides which sign counts as spent. From 0.1 with 0.008 a step, the thirteenth step
    // overshoots to -0.004 and the next sets exactly 0.
    if (isRight)
        speed = speed > 0 ? speed - grav : 0;
    else
        speed = speed < 0 ? speed + grav : 0;
}

}  // namespace

// ---- PopDamage

void PopDamage::OnCreated() {
    txt = object().GetComponentInChildren<fm::WorldText>(true);
}

void PopDamage::Init(int n) {
    object().SetActive(true);
    value = n;
    shownAt = fm::Time::time();
    Show();
    startAt = TextAt();
    fm::Ref<PopDamage> self(this);
    fm::Tweens::MoveY(object(), object().position().y + number_layout::kRise, 1.0f)
        .SetEase(fm::Ease::OutQuint)
        .OnComplete([self] {
            if (self) self->Free();
        });
}

void PopDamage::Add(int n) {
    value += n;
    Show();
}

void PopDamage::Show() {
    if (!txt) return;
    txt->text = "-" + std::to_string(value);
    const float k = Comfort::NumberScale();
    txt->object().SetLocalScale({k, k, 1});
}

void PopDamage::OnFrame() {
    fm::Vec3 at = object().position();
    if (follow && follow->isAlive) at.x = follow->object().position().x + followX;
    // Inside the view, from wherever the camera has gone meanwhile.
    if (const fm::Camera* cam = fm::Camera::main()) {
        const NumberView view = NumberViewOf(*cam);
        const fm::Vec2 text = TextAt(), offset = text - at.XY();
        const float riseLeft =
            number_layout::kRise *
            (1.0f - fm::Evaluate(fm::Ease::OutQuint, std::min((fm::Time::time() - shownAt) / 1.0f, 1.0f)));
        const fm::Vec2 inside =
            number_layout::Inside({at.x + offset.x, text.y}, Chars(), FontSize(), riseLeft, view);
        at.x = inside.x - offset.x;
    }
    object().SetPosition(at);
}

fm::Vec2 PopDamage::TextAt() const {
    return txt ? txt->object().position().XY() : object().position().XY();
}

int PopDamage::Chars() const {
    return static_cast<int>(std::to_string(value).size()) + 1;
}

float PopDamage::FontSize() const {
    return (txt ? txt->fontSize : number_layout::kFontSize) * Comfort::NumberScale();
}

void PopDamage::Free() {
    object().SetActive(false);
}

// ---- Money

void Money::OnCreated() {
    GM = GameManager::instance;
}

void Money::Init() {
    object().SetActive(true);
    object().SetLocalEulerAngles({});  // a reused coin starts upright
    if (clip) clip->enabled = true;
    isRight = true;
    angle = 0;
    state = 1;
    ampl = fm::Random::Range(0.3f, 0.7f);
    rotationVec3 = {0, 0, -fm::Random::Range(2.0f, 10.0f)};
    gravX = 0.008f;
    speedX = fm::Random::Range(10.0f, 20.0f) / 100.0f;
    // About half the coins go left, with speed and spin mirrored; Slow relies on isRight matching
    // the sign of speedX.
    if (fm::Random::Range(0.0f, 100.0f) > 50.0f) {
        isRight = false;
        speedX = -speedX;
        rotationVec3.z = -rotationVec3.z;
    }
    gravY = 0.008f;
    speedY = fm::Random::Range(10.0f, 20.0f) / 100.0f;
    posVec3 = object().position();
    time = fm::Time::time() + 10.0f;
}

void Money::OnFrame() {
    if (time < fm::Time::time()) {
        if (clip) clip->enabled = false;
        object().SetActive(false);
        return;
    }
    if (state == 1) {
        Slow(speedX, gravX, isRight);
        speedY -= gravY;
        posVec3 = posVec3 + fm::Vec3{speedX, speedY, 0};
        object().SetPosition(posVec3);
        // Past the top, gravity gives way to a slow constant sinking speed. A throw at 0.1 gets
        // here on its thirteenth frame.
        if (speedY < 0) {
            speedY = -fm::Random::Range(0.005f, 0.03f);
            state = 2;
            posX = posVec3.x;
        }
    } else if (state == 2) {
        // The angle starts at 0, so the flutter begins at posX without a jump and swings half a
        // unit to each side.
        posVec3.x = posX + std::sin(angle) * 0.5f;
        angle += 0.08f;
        posVec3.y += speedY;
        const float ground = GM ? GM->groundY : 0.0f;
        if (posVec3.y < ground) {
            posVec3.y = ground;
            rotationVec3 = {};
            // Neither branch handles state 3, so from here only the timer above still acts on the
            // coin.
            state = 3;
            if (clip) {
                clip->Reset();  // at rest it shows its face
                clip->enabled = false;
            }
        }
        object().SetPosition(posVec3);
        object().Rotate(rotationVec3);
    }
}

// ---- GravityObject

void GravityObject::OnCreated() {
    GM = GameManager::instance;
}

void GravityObject::Init() {
    object().SetActive(true);
    object().SetLocalEulerAngles({});  // a reused piece starts upright
    isRight = true;
    isMove = true;
    rotationVec3 = {0, 0, -fm::Random::Range(2.0f, 10.0f)};
    gravX = 0.008f;
    speedX = fm::Random::Range(10.0f, 20.0f) / 100.0f;
    if (fm::Random::Range(0.0f, 100.0f) > 50.0f) {
        isRight = false;
        speedX = -speedX;
        rotationVec3.z = -rotationVec3.z;
    }
    gravY = 0.008f;
    speedY = fm::Random::Range(10.0f, 25.0f) / 100.0f;
    jumpY = 0.1f;
    posVec3 = object().position();
    time = fm::Time::time() + 5.0f;
}

void GravityObject::OnStep() {
    // Comes before the timer check: a piece whose time runs out while play is stopped stays until
    // play resumes.
    if (!GM || !GM->isPlay) return;
    if (time < fm::Time::time()) {
        object().SetActive(false);
        return;
    }
    if (!isMove) return;
    Slow(speedX, gravX, isRight);
    speedY -= gravY;
    posVec3 = posVec3 + fm::Vec3{speedX, speedY, 0};
    if (posVec3.y < GM->groundY) {
        posVec3.y = GM->groundY;
        // The rebound uses jumpY before it is halved: 0.1, 0.05, 0.025, then 0.0125. At that
        // fourth touch jumpY drops to 0.00625, under the limit, and the piece stops on the ground
        // line.
        speedY = jumpY;
        jumpY *= 0.5f;
        rotationVec3.z *= 0.5f;
        if (jumpY <= 0.01f) {
            rotationVec3 = {};
            isMove = false;
        }
    }
    object().SetPosition(posVec3);
    object().Rotate(rotationVec3);
}

// ---- Bone

void Bone::Init() {
    // The upper end is excluded, so the names run from Bone1 to Bone5.
    if (sprite) sprite->SetSprite("Bones/Bone" + std::to_string(fm::Random::Range(1, 6)));
}
