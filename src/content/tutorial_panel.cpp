// The first mission's tutorial panel: under its title, a small battlefield on the paper plays the knife
// throw on a loop, with a line of words under it: a finger presses the knife button, drags the dotted aim
// from the hero to an enemy and lets go; the knife flies, the enemy falls and leaves a coin.
//
// Canvas elements do not turn, so nothing in the clip rotates: the aim is a row of dots that follow the
// finger, and things appear and vanish by their scale.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "content/battle_screens.h"
#include "content/ui_build.h"
#include "core/back_key.h"
#include "menus/tutorial_screen.h"
#include "platform/animator.h"
#include "platform/ui.h"

namespace fm {

namespace {

// Places in the little battlefield, from its centre (canvas units, y up).
constexpr float kGround = -100;  // where the soldiers stand
constexpr Vec2 kHeroAt{-290, kGround};
constexpr Vec2 kEnemyAt{280, kGround};
constexpr Vec2 kThrowFrom{-243, kGround + 142};  // the hero's hand
constexpr Vec2 kTargetAt{293, kGround + 108};    // the enemy's chest
constexpr Vec2 kButtonAt{-40, kGround - 34};     // the knife button
constexpr Vec2 kRestAt{40, kGround + 30};        // the finger between the moves
constexpr int kDots = 8;

// The clip's moments, in seconds of the loop.
constexpr float kLength = 4.0f;
constexpr float kOnButton = 0.45f, kPress = 0.55f, kAimFrom = 0.65f, kAimTo = 1.65f, kRelease = 1.95f;
constexpr float kLetGo = 2.0f, kHit = 2.3f, kBack = 2.9f, kRise = 3.3f;
constexpr float kStep = 0.01f;  // a change that shows at once

using Keys = std::vector<std::pair<float, float>>;

struct ClipBuilder {
    AnimClip clip;

    void Track(const std::string& target, AnimProperty p, Keys keys) {
        clip.tracks.push_back({target, p, std::move(keys)});
    }
    // The target moves through `points` at `times`.
    void Path(const std::string& target, std::initializer_list<std::pair<float, Vec2>> points) {
        Keys xs, ys;
        for (auto& [t, p] : points) {
            xs.push_back({t, p.x});
            ys.push_back({t, p.y});
        }
        Track(target, AnimProperty::PositionX, xs);
        Track(target, AnimProperty::PositionY, ys);
    }
    // Uniform scale through `keys`.
    void Scale(const std::string& target, const Keys& keys) {
        Track(target, AnimProperty::ScaleX, keys);
        Track(target, AnimProperty::ScaleY, keys);
    }
    // Shown from `from` until `to`, nothing outside.
    void Shown(const std::string& target, float from, float to) {
        Scale(target, {{0, 0}, {from - kStep, 0}, {from, 1}, {to - kStep, 1}, {to, 0}});
    }
};

Vec2 Along(Vec2 a, Vec2 b, float k) {
    return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
}

std::shared_ptr<const AnimClip> ThrowClip() {
    ClipBuilder b;
    b.clip.length = kLength;
    b.clip.loop = true;

    b.Path("Hand", {{0, kRestAt},
                    {kOnButton, kButtonAt},
                    {kAimFrom, kButtonAt},
                    {kAimTo, kTargetAt},
                    {kRelease, kTargetAt},
                    {kLetGo + 0.1f, kTargetAt},
                    {kBack, kRestAt},
                    {kLength, kRestAt}});
    b.Scale("Hand", {{0, 1}, {kOnButton, 1}, {kPress, 0.88f}, {kRelease, 0.88f}, {kLetGo, 1}});
    b.Scale("Button", {{0, 1}, {kOnButton, 1}, {kPress, 0.9f}, {kRelease, 0.9f}, {kLetGo, 1}});

    // The aim: dots from the hand of the hero to the finger, and the mark under it.
    for (int i = 0; i < kDots; ++i) {
        const std::string dot = "Dot" + std::to_string(i);
        const float k = static_cast<float>(i + 1) / static_cast<float>(kDots + 1);
        b.Path(dot, {{kAimFrom, Along(kThrowFrom, kButtonAt, k)}, {kAimTo, Along(kThrowFrom, kTargetAt, k)}});
        b.Shown(dot, kAimFrom, kLetGo);
    }
    b.Path("Target", {{kAimFrom, kButtonAt}, {kAimTo, kTargetAt}});
    b.Shown("Target", kAimFrom, kLetGo);

    b.Path("Knife", {{kLetGo, kThrowFrom}, {kHit, kTargetAt}});
    b.Shown("Knife", kLetGo, kHit);

    // The enemy is thrown back and falls, a coin rises from him, and a new one steps in.
    b.Path("Enemy", {{kHit, kEnemyAt},
                     {kHit + 0.1f, {kEnemyAt.x + 24, kEnemyAt.y}},
                     {kRise - kStep, {kEnemyAt.x + 24, kEnemyAt.y}},
                     {kRise, kEnemyAt}});
    b.Track(
        "Enemy", AnimProperty::ScaleY,
        {{0, 1}, {kHit + 0.15f, 1}, {kHit + 0.45f, 0}, {kRise, 0}, {kRise + 0.2f, 1.08f}, {kRise + 0.3f, 1}});
    b.Path("Coin", {{kHit + 0.15f, kTargetAt}, {kHit + 0.65f, {kTargetAt.x, kTargetAt.y + 100}}});
    b.Shown("Coin", kHit + 0.15f, kHit + 0.7f);
    return std::make_shared<const AnimClip>(std::move(b.clip));
}

Image& Picture(SceneObject& parent, const std::string& name, const std::string& sprite, const Place& place) {
    Image& img = AddImage(UIElement(name, parent, place), sprite);
    img.raycastTarget = false;
    return img;
}

}  // namespace

TutorialScreen& BuildTutorialPanel(SceneObject& canvas) {
    SceneObject& root = UIFill("tutorial", canvas);
    AddImage(root, "UI/White", Color{0.05f, 0.06f, 0.04f, 0.6f});
    auto& tutorial = root.AddComponent<TutorialScreen>();
    TakeBack(root, tutorial, &TutorialScreen::Close);
    SceneObject& panel = UIElement("Panel", root, {.size = {960, 680}});
    AddImage(panel, "UI/Panel");
    tutorial.nameTxt = Caption(panel, {.name = "nameTxt", .size = {700, 70}, .offset = {0, 286}, .font = 48});
    Control(panel,
            {.name = "TutorialScreen.Close", .size = {88, 88}, .offset = {428, 290}, .sprite = "UI/BtnClose"},
            tutorial, &TutorialScreen::Close);

    // The little battlefield, drawn back to front; every piece starts as the clip's first moment has it.
    SceneObject& field = UIElement("Field", panel, {.size = {840, 460}, .offset = {0, -40}});
    Picture(field, "Earth", "UI/White", {.pivot = {0.5f, 1}, .size = {840, 150}, .offset = {0, kGround}})
        .color = palette::kBrown;
    Picture(field, "Grass", "UI/White", {.pivot = {0.5f, 1}, .size = {840, 16}, .offset = {0, kGround + 4}})
        .color = palette::kOliveLight;
    Picture(field, "Hero", "Demo/Soldier", {.pivot = {0.5f, 0}, .size = {176, 256}, .offset = kHeroAt});
    Picture(field, "Enemy", "Demo/Enemy", {.pivot = {0.5f, 0}, .size = {176, 256}, .offset = kEnemyAt});
    Picture(field, "Coin", "UI/IconCoin", {.size = {56, 56}, .offset = kTargetAt})
        .object()
        .SetLocalScale({0, 0, 1});
    for (int i = 0; i < kDots; ++i)
        Picture(field, "Dot" + std::to_string(i), "Tutorial/Dot", {.size = {20, 20}})
            .object()
            .SetLocalScale({0, 0, 1});
    Picture(field, "Target", "Tutorial/Target", {.size = {76, 76}, .offset = kButtonAt})
        .object()
        .SetLocalScale({0, 0, 1});
    Picture(field, "Knife", "Tutorial/Knife", {.size = {114, 38}, .offset = kThrowFrom})
        .object()
        .SetLocalScale({0, 0, 1});
    SceneObject& button =
        Picture(field, "Button", "UI/ButtonRound", {.size = {110, 110}, .offset = kButtonAt}).object();
    Picture(button, "Icon", "Tutorial/Knife", {.size = {84, 28}, .offset = {0, 5}});
    // The finger's tip is the hand's pivot: the clip moves the tip.
    Picture(field, "Hand", "Tutorial/Hand",
            {.pivot = {36.0f / 112, 1 - 6.0f / 150}, .size = {112, 150}, .offset = kRestAt});

    // Under the clip, on its earth: what it shows, in words.
    tutorial.captionTxt =
        Caption(panel, {.name = "captionTxt", .size = {820, 64}, .offset = {0, -246}, .font = 34});
    auto& animator = field.AddComponent<Animator>();
    animator.states["Throw"] = ThrowClip();
    animator.defaultState = "Throw";
    tutorial.animator = animator;
    root.SetActive(false);
    return tutorial;
}

}  // namespace fm
