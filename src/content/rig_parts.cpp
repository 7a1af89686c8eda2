#include "content/rig_parts.h"

#include <vector>

#include "core/comfort.h"
#include "core/palette.h"
#include "platform/engine.h"
#include "platform/trigger.h"

namespace fm {

namespace {
const Color kFlashStart = palette::kGoldLight;
const Color kFlashEnd{palette::kGold.r, palette::kGold.g, palette::kGold.b, 0.5f};
constexpr float kFlashBase = 0.26f;  // the flash picture's centre is this far past its base
constexpr Vec2 kFigureBox{1.3f, 1.9f};
constexpr float kSoles = 0.92f;  // below a figure's centre
// Shows the muzzle flashes of its figure only while the player wants flashes.
class FlashGate : public Script {
  public:
    std::vector<Ref<SceneObject>> flashes;
    void OnFrame() override {
        const bool on = Comfort::Get().flashes;
        for (auto& f : flashes)
            if (f && f->activeSelf() != on) f->SetActive(on);
    }
};

}  // namespace

void GateFlash(SceneObject& owner, SceneObject& flash) {
    FlashGate* gate = owner.GetComponent<FlashGate>();
    if (!gate) gate = &owner.AddComponent<FlashGate>();
    gate->flashes.emplace_back(flash);
}

SceneObject& Part(const std::string& name, SceneObject& parent, Vec3 at) {
    SceneObject& o = Engine::Current().CreateObject(name, &parent);
    o.SetLocalPosition(at);
    return o;
}

SpriteRenderer& Picture(SceneObject& o, const std::string& sprite) {
    auto& r = o.AddComponent<SpriteRenderer>();
    if (!sprite.empty()) r.SetSprite(sprite);
    return r;
}

LineRenderer& FlashLine(SceneObject& o, Vec2 muzzle) {
    auto& l = o.AddComponent<LineRenderer>();
    l.useWorldSpace = false;
    l.SetPositionCount(2);
    l.SetPosition(0, Vec3(muzzle));
    l.SetPosition(1, Vec3(muzzle));
    l.startColor = kFlashStart;
    l.endColor = kFlashEnd;
    l.startWidth = l.endWidth = 0;
    return l;
}

SceneObject& MuzzleFlash(SceneObject& parent, Vec2 muzzle, float z, bool left) {
    // The centre is shifted so that the picture's base sits on the muzzle: a muzzle at x 1 puts it
    // at 1.26, or at 0.74 when facing left.
    SceneObject& o = Part("flash", parent, {muzzle.x + (left ? -kFlashBase : kFlashBase), muzzle.y, z});
    auto& r = Picture(o, "Fx/MuzzleFlash");
    r.flipX = left;
    r.color.a = 0;
    return o;
}

std::shared_ptr<AnimClip> Shot(const Kick& k, const std::vector<std::pair<std::string, Vec3>>& parts,
                               const std::string& flash) {
    auto c = std::make_shared<AnimClip>();
    c->length = k.length;
    c->loop = false;
    for (const auto& [name, at] : parts) {
        c->tracks.push_back(
            {name, AnimProperty::PositionX, Keys{{0, at.x}, {k.peak, at.x + k.kick}, {k.home, at.x}}});
        if (k.turn != 0)
            c->tracks.push_back({name, AnimProperty::RotationZ, Keys{{0, 0}, {k.peak, k.turn}, {k.home, 0}}});
    }
    if (!flash.empty()) c->tracks.push_back({flash, AnimProperty::Alpha, Keys{{0, 1}, {k.flashOut, 0}}});
    return c;
}

void FigureArea(SceneObject& o) {
    o.AddComponent<BoxArea>().size = kFigureBox;
}

float FigureSoles() {
    return kSoles;
}

}  // namespace fm
