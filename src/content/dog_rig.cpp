// The dog's object is the picture's centre, its paws 0.48 below; its area is the body without the tail
// and the raised head, so a bite lands when the jaws reach an enemy.
#include "content/dog_rig.h"

#include <memory>
#include <string>

#include "abilities/btn_dog.h"
#include "content/area_kinds.h"
#include "content/rig_parts.h"
#include "platform/animator.h"
#include "platform/render.h"
#include "platform/trigger.h"

namespace fm {

namespace {

constexpr int kLevels = 4;
constexpr int kRunFrames = 6;
constexpr float kRunFrame = 0.05f;  // a gallop of 0.3 s
constexpr float kBiteShown = 0.15f;
constexpr Vec2 kArea{1.1f, 0.8f}, kAreaOffset{0.2f, -0.05f};

std::string Folder(int level) {
    return "Dogs/Dog" + std::to_string(level) + "/";
}

std::shared_ptr<AnimClip> Gallop(int level) {
    auto c = std::make_shared<AnimClip>();
    c->length = kRunFrames * kRunFrame;
    AnimFrames f{.target = "picture"};
    for (int i = 0; i < kRunFrames; ++i)
        f.frames.push_back({i * kRunFrame, Folder(level) + "Run_" + std::to_string(i)});
    c->frames.push_back(f);
    return c;
}

// The jaws thrust forward once; at its end the animation calls StopAttack.
std::shared_ptr<AnimClip> Bite(int level) {
    auto c = std::make_shared<AnimClip>();
    c->length = kBiteShown;
    c->loop = false;
    c->frames.push_back({.target = "picture", .frames = {{0, Folder(level) + "Bite"}}});
    c->events.push_back({kBiteShown, "StopAttack"});
    return c;
}

// Shows the bite each time the dog spends one and runs on when the bite's animation ends: how the dog
// looks is no part of what it does.
class DogLook : public Script {
  public:
    Ref<Dog> dog;
    Ref<Animator> clip;

    DogLook() {
        Expose("StopAttack", [this] { Run(); });
    }
    void OnFirstFrame() override {
        if (dog) bites_ = dog->numAttack;
    }
    void OnFrame() override {
        if (!dog || !clip || dog->numAttack == bites_) return;
        bites_ = dog->numAttack;
        clip->Play(State("Bite"));
    }

  private:
    std::string State(const char* what) const { return "Dog" + std::to_string(dog ? dog->id : 0) + what; }
    void Run() {
        if (clip) clip->Play(State("Run"));
    }
    int bites_ = 0;
};

}  // namespace

Template DogTemplate() {
    return Template{[]() -> SceneObject& {
        SceneObject& o = Engine::Current().CreateObject("Dog");
        auto& area = o.AddComponent<BoxArea>();
        area.size = kArea;
        area.offset = kAreaOffset;
        SetAreaKind(area, AreaKind::Dog);
        Picture(Part("picture", o, {}), Folder(0) + "Run_0");
        auto& clip = o.AddComponent<Animator>();
        for (int level = 0; level < kLevels; ++level) {
            clip.states["Dog" + std::to_string(level) + "Run"] = Gallop(level);
            clip.states["Dog" + std::to_string(level) + "Bite"] = Bite(level);
        }
        auto& dog = o.AddComponent<Dog>();
        dog.clip = clip;
        auto& look = o.AddComponent<DogLook>();
        look.dog = dog;
        look.clip = clip;
        return o;
    }};
}

}  // namespace fm
