// Animators: states by name, transform keys, sprite frames, events, reset, and how the frame drives them.
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/render.h"
#include "temp_dir.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

// Counts the operations animation events call on its object.
class EventCounter : public Script {
  public:
    // Reading a missing name through operator[] adds it with 0, so a test can ask for an operation
    // that never ran and still get a number.
    std::map<std::string, int> count;
    std::function<void()> onSwitch;
    void OnCreated() override {
        // op is captured by value because the loop variable is gone by the time an event fires,
        // while the string literal it points to lasts for the whole program.
        for (const char* op : {"AtStart", "AtHalf", "AtEnd"}) Expose(op, [this, op] { ++count[op]; });
        Expose("Switch", [this] {
            ++count["Switch"];
            if (onSwitch) onSwitch();
        });
    }
};

// An art folder of its own with two frames of a run.
struct AnimWorld {
    // Members are built in this order and torn down in reverse: art refers to dir.path, oldArt is
    // read before the constructor body changes the folder, and engine is built from backend and
    // prefs, so it stays below both.
    TempDir dir{"fm_anim"};
    const fs::path& art = dir.path;
    fs::path oldArt = Resources::ArtFolder();
    HeadlessBackend backend;
    PreferencesStore prefs;
    Engine engine{backend, prefs};
    SceneObject* hero = nullptr;
    SceneObject* arm = nullptr;
    Animator* anim = nullptr;
    EventCounter* events = nullptr;
    SpriteRenderer* sprite = nullptr;

    AnimWorld() {
        fs::create_directories(art / "Hero");
        for (const char* f : {"Run_0", "Run_1", "Stand"})
            std::ofstream(art / "Hero" / (std::string(f) + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"></svg>)";
        // The art folder is process-wide state, so it is set before the first SetSprite and put
        // back by the destructor; otherwise the next test would inherit this world's folder.
        Resources::SetArtFolder(art);
        hero = &engine.CreateObject("Hero");
        hero->SetLocalPosition({1, 1, 0});
        sprite = &hero->AddComponent<SpriteRenderer>();
        sprite->SetSprite("Hero/Stand");
        arm = &engine.CreateObject("Arm", hero);
        arm->SetLocalPosition({0, 0.5f, 0});
        events = &hero->AddComponent<EventCounter>();
        anim = &hero->AddComponent<Animator>();
        auto run = std::make_shared<AnimClip>();
        run->length = 1;
        // A track names its target, with an empty name for the animator's own object and "Arm" for
        // the child, then lists {time, value} keys. Values between keys are linear: ScaleX at 0.25
        // s is halfway from 1 to 2, so 1.5.
        run->tracks = {{"", AnimProperty::PositionX, {{0, 0}, {1, 10}}},
                       {"", AnimProperty::RotationZ, {{0, 0}, {1, 90}}},
                       {"", AnimProperty::ScaleX, {{0, 1}, {0.5f, 2}, {1, 1}}},
                       {"", AnimProperty::Alpha, {{0, 1}, {1, 0}}},
                       {"Arm", AnimProperty::PositionY, {{0, 0}, {1, -1}}}};
        // Sprite frames hold until the next key instead of blending: 0.25 s still shows Run_0 and
        // 0.75 s shows Run_1.
        run->frames = {{"", {{0, "Hero/Run_0"}, {0.5f, "Hero/Run_1"}}}};
        // Events at exactly 0 and exactly the clip's length are the edge cases of a wrap, where
        // the end of one pass and the start of the next fall on the same moment.
        run->events = {{0, "AtStart"}, {0.5f, "AtHalf"}, {1, "AtEnd"}};
        // A copy, so turning the loop off here leaves the "run" clip looping.
        auto once = std::make_shared<AnimClip>(*run);
        once->loop = false;
        auto idle = std::make_shared<AnimClip>();
        idle->length = 2;
        idle->tracks = {{"", AnimProperty::PositionY, {{0, 3}, {2, 3}}}};
        anim->states = {{"run", run}, {"once", once}, {"idle", idle}};
    }
    ~AnimWorld() { Resources::SetArtFolder(oldArt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
};

TEST(Animator, PlaysAStateByNameApplyingKeysAndFrames) {
    AnimWorld w;
    w.anim->Play("run");
    EXPECT_EQ(w.anim->state(), "run");
    // Play applies the keys of time 0 at once: x has gone from its resting 1 to 0 without any
    // Advance.
    EXPECT_FLOAT_EQ(w.hero->localPosition().x, 0);
    ASSERT_TRUE(w.sprite->sprite);
    EXPECT_EQ(w.sprite->sprite->path, "Hero/Run_0");
    w.anim->Advance(0.25f);
    EXPECT_FLOAT_EQ(w.hero->localPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(w.hero->localPosition().y, 1) << "properties without keys stay";
    EXPECT_FLOAT_EQ(w.hero->localEulerAngles().z, 22.5f);
    EXPECT_FLOAT_EQ(w.hero->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(w.sprite->color.a, 0.75f);
    EXPECT_FLOAT_EQ(w.arm->localPosition().y, -0.25f);
    EXPECT_EQ(w.sprite->sprite->path, "Hero/Run_0");
    w.anim->Advance(0.5f);
    EXPECT_EQ(w.sprite->sprite->path, "Hero/Run_1");
    EXPECT_FLOAT_EQ(w.hero->localScale().x, 1.5f);
    w.anim->Play("nowhere");
    EXPECT_EQ(w.anim->state(), "run") << "an unknown state changes nothing";
    EXPECT_FLOAT_EQ(w.anim->stateTime(), 0.75f);
}

TEST(Animator, EventsFireOncePerPassAlsoAcrossTheLoopWrap) {
    {
        AnimWorld w;
        w.anim->Play("run");
        // Half marks fall at 0.5, 1.5 and 2.5 s and ends at 1 and 2 s, hence three, three and two.
        w.Frames(170);  // 2.83 s on the frame loop: passes begin at 0, 1 and 2 s
        EXPECT_EQ(w.events->count, (std::map<std::string, int>{{"AtStart", 3}, {"AtHalf", 3}, {"AtEnd", 2}}));
    }
    {
        AnimWorld w;
        w.anim->Play("run");
        // Starts at 0, 1 and 2 s, half marks at 0.5 and 1.5 s, ends at 1 and 2 s; the 0.25 s left
        // over is the state time.
        w.anim->Advance(2.25f);  // one long advance wraps twice
        EXPECT_EQ(w.events->count, (std::map<std::string, int>{{"AtStart", 3}, {"AtHalf", 2}, {"AtEnd", 2}}));
        EXPECT_NEAR(w.anim->stateTime(), 0.25f, 1e-5f);
    }
    {
        AnimWorld w;
        w.anim->Play("once");
        // 150 frames are 2.5 s, well past the 1 s clip, so a repeated event or a second pass would
        // show in the counts.
        w.Frames(150);
        EXPECT_EQ(w.events->count, (std::map<std::string, int>{{"AtStart", 1}, {"AtHalf", 1}, {"AtEnd", 1}}));
        EXPECT_FLOAT_EQ(w.anim->stateTime(), 1) << "a clip that does not loop stays at its end";
        EXPECT_FLOAT_EQ(w.hero->localPosition().x, 10);
    }
}

TEST(Animator, AnEventThatSwitchesStateEndsTheOldPass) {
    AnimWorld w;
    auto run = std::make_shared<AnimClip>(*w.anim->states["run"]);
    // Both events are due within the single 0.7 s advance below. Once the first has switched the
    // state, the one at 0.6 s belongs to a pass that is over and must be dropped.
    run->events = {{0.5f, "Switch"}, {0.6f, "AtHalf"}};
    w.anim->states["run"] = run;
    w.events->onSwitch = [&] { w.anim->Play("idle"); };
    w.anim->Play("run");
    w.anim->Advance(0.7f);
    EXPECT_EQ(w.anim->state(), "idle");
    EXPECT_EQ(w.events->count["Switch"], 1);
    EXPECT_EQ(w.events->count["AtHalf"], 0);
    EXPECT_FLOAT_EQ(w.hero->localPosition().y, 3);
}

TEST(Animator, ResetRestoresThePoseFromBeforeAnyAnimation) {
    AnimWorld w;
    w.anim->Play("run");
    // At 0.8 s the tracked values are all away from rest, for example x 8, rotation 72 and alpha
    // 0.2, so Reset has real work to do on the hero, its sprite and the arm.
    w.anim->Advance(0.8f);
    w.anim->Reset();
    EXPECT_EQ(w.hero->localPosition(), (Vec3{1, 1, 0}));
    EXPECT_EQ(w.hero->localEulerAngles(), (Vec3{0, 0, 0}));
    EXPECT_EQ(w.hero->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(w.arm->localPosition(), (Vec3{0, 0.5f, 0}));
    EXPECT_FLOAT_EQ(w.sprite->color.a, 1);
    ASSERT_TRUE(w.sprite->sprite);
    EXPECT_EQ(w.sprite->sprite->path, "Hero/Stand");
    EXPECT_EQ(w.anim->state(), "");
    w.anim->defaultState = "idle";
    w.anim->Play("run");
    w.anim->Reset();
    EXPECT_EQ(w.anim->state(), "idle") << "back to the default state";
}

TEST(Animator, ATargetThatComesLaterOrComesAgainIsAnimatedAndAPictureChangedMeanwhileIsPutBack) {
    AnimWorld w;
    Destroy(*w.arm);
    w.Frames(1);
    w.anim->Play("run");
    w.anim->Advance(0.25f);  // no arm to move
    SceneObject& arm = w.engine.CreateObject("Arm", w.hero);
    w.anim->Advance(0.25f);
    EXPECT_FLOAT_EQ(arm.localPosition().y, -0.5f) << "a target made after the state started";
    Destroy(arm);
    w.Frames(1);
    SceneObject& again = w.engine.CreateObject("Arm", w.hero);
    w.anim->Advance(0.25f);
    EXPECT_NEAR(again.localPosition().y, -(0.5f + 1.0f / 60 + 0.25f), 1e-5f) << "and one made in its place";

    w.anim->Play("run");
    w.sprite->SetSprite("Hero/Stand");  // a script shows another picture in the middle of a frame
    w.anim->Advance(0.1f);
    ASSERT_TRUE(w.sprite->sprite);
    EXPECT_EQ(w.sprite->sprite->path, "Hero/Run_0") << "the animation's frame is put back";
}

TEST(Animator, OnlyEnabledAnimatorsOnShownObjectsAdvanceWithTheFrame) {
    AnimWorld w;
    w.anim->defaultState = "run";
    // Six frames of 1/60 s make 0.1 s, so the very first frame already counts.
    w.Frames(6);
    EXPECT_EQ(w.anim->state(), "run") << "the default state starts by itself";
    EXPECT_NEAR(w.anim->stateTime(), 0.1f, 1e-5f);
    w.anim->enabled = false;
    w.Frames(6);
    EXPECT_NEAR(w.anim->stateTime(), 0.1f, 1e-5f);
    w.anim->enabled = true;
    w.hero->SetActive(false);
    w.Frames(6);
    EXPECT_NEAR(w.anim->stateTime(), 0.1f, 1e-5f);
    w.hero->SetActive(true);
    Time::SetTimeScale(0.5f);
    // The clock goes on from 0.1 s after the pauses, and six frames at half speed add 0.05 s.
    w.Frames(6);
    EXPECT_NEAR(w.anim->stateTime(), 0.15f, 1e-5f) << "on game time";
}

}  // namespace
}  // namespace fm
