#include "content/hero_hud.h"

#include <cmath>
#include <numbers>
#include <string>

#include "battle/player.h"
#include "content/ui_build.h"
#include "core/comfort.h"
#include "core/game_manager.h"
#include "core/state_dump.h"

namespace fm {

namespace {

constexpr float kLow = 0.25f;    // of his hit points
constexpr float kPulse = 0.45f;  // seconds of one pulse of the glow
constexpr float kGlowMost = 0.85f;

class HeroHealth : public Script {
  public:
    Ref<Image> fill, glow;
    Ref<UIText> number;

    void OnFrame() override {
        const GameManager* gm = GameManager::instance;
        const Player* p = gm && gm->player ? gm->player.get() : nullptr;
        if (!p || !fill) return;
        const float share = p->max_hp > 0 ? static_cast<float>(p->cur_hp) / static_cast<float>(p->max_hp) : 0;
        fill->fillAmount = share;
        const bool isLow = share < kLow;
        if (isLow != low_) fill->SetSprite(isLow ? "Battle/HealthFillLow" : "Battle/HealthFill");
        if (number) number->text = std::to_string(p->cur_hp);
        // A pulse when he drops under a quarter, and at every hit while he stays there.
        if (isLow && p->isAlive && (p->cur_hp < lastHp_ || !low_) && seen_) pulseAt_ = Time::time();
        low_ = isLow;
        lastHp_ = p->cur_hp;
        seen_ = true;
        if (glow) {
            const float t = Time::time() - pulseAt_;
            const bool on = Comfort::Get().flashes && pulseAt_ >= 0 && t >= 0 && t < kPulse;
            glow->color.a = on ? kGlowMost * std::sin(std::numbers::pi_v<float> * t / kPulse) : 0;
        }
    }

  private:
    bool low_ = false, seen_ = false;
    int lastHp_ = 0;
    float pulseAt_ = -1;
};

}  // namespace

void BuildHeroHealth(SceneObject& hud) {
    SceneObject& glowObject = UIFill("edgeGlow", hud);
    Image& glow = AddImage(glowObject, "UI/EdgeGlow", Color{1, 1, 1, 0});
    glow.raycastTarget = false;

    SceneObject& plate = UIElement(
        "heroHealth", hud, {.anchor = {0, 1}, .pivot = {0, 1}, .size = {360, 64}, .offset = {28, -124}});
    AddImage(plate, "Battle/HealthPlate").raycastTarget = false;
    Image& heart = AddImage(
        UIElement("heart", plate, {.anchor = {0, 1}, .size = {40, 40}, .offset = {36, -32}}), "Battle/Heart");
    heart.raycastTarget = false;
    SceneObject& bar =
        UIElement("bar", plate, {.anchor = {0, 1}, .pivot = {0, 1}, .size = {270, 26}, .offset = {71, -19}});
    Image& fill = AddImage(bar, "Battle/HealthFill");
    fill.raycastTarget = false;
    auto& health = plate.AddComponent<HeroHealth>();
    health.fill = fill;
    health.glow = glow;
    health.number = Caption(bar, {.name = "hpNum", .size = {270, 34}, .offset = {0, 1}, .font = 26});
}

}  // namespace fm
