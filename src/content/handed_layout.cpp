#include "content/handed_layout.h"

#include <vector>

#include "core/comfort.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace fm {

namespace {

constexpr const char* kButtons[] = {"BtnKnife.InitTrace", "AbilityGrenade.InitTrace", "Btn_Dog.CreateDog",
                                    "Btn_Machine.Init_Machine"};

class Handedness : public Script {
  public:
    struct Placed {
        Ref<SceneObject> button;
        float x;  // its offset from the left edge, as laid out for the right hand
    };
    std::vector<Placed> buttons;

    void OnFrame() override {
        const bool left = Comfort::Get().leftHanded;
        if (left == mirrored_) return;
        mirrored_ = left;
        for (auto& [button, x] : buttons) {
            if (!button) continue;
            auto* r = button->GetComponent<UIRect>();
            if (!r) continue;
            // The same distance in from the other edge: the row mirrored, the knife nearest the corner.
            r->anchorMin.x = r->anchorMax.x = left ? 1.0f : 0.0f;
            const Vec3 p = button->localPosition();
            button->SetLocalPosition({left ? -x : x, p.y, p.z});
        }
    }

  private:
    bool mirrored_ = false;
};

}  // namespace

void FollowHandedness(SceneObject& hud) {
    auto& h = hud.AddComponent<Handedness>();
    for (SceneObject* child : hud.children())
        for (const char* name : kButtons)
            if (child->name == name) h.buttons.push_back({*child, child->localPosition().x});
}

}  // namespace fm
