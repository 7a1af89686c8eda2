// Each comfort setting takes effect at once, in the battle under way: no shake of the camera, no flashes
// (the hero's muzzle starbursts, a hit figure's red flush, the red pulse at the screen's edge), larger
// damage numbers, and the ability buttons along the bottom right.
#include <cmath>

#include "abilities/btn_knife.h"
#include "battle_fixture.h"
#include "core/comfort.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

struct ComfortEffects : BattleFixture {
    void TearDown() override { Comfort::UseMemory(); }
    void With(ComfortSettings c) {
        Comfort::Set(c);
        game.Frames(1);
    }
    fm::Rect BoxOf(const std::string& name) {
        fm::Rect r;
        EXPECT_TRUE(fm::CanvasRectOf(*game.engine.FindByName(name), r)) << name;
        return r;
    }
};

TEST_F(ComfortEffects, ScreenShakeOffKeepsTheCameraStillWhileTheShakeRunsItsCourse) {
    StartWith({}, {.stopLineX = 200});
    const fm::SceneObject& follow = lm().object();
    lm().Shake();
    game.Frames(3);
    EXPECT_NE(follow.position().y, 0.0f) << "shaking";
    With({.screenShake = false});
    lm().isShake = false;
    lm().Shake();
    game.Frames(3);
    EXPECT_TRUE(lm().isShake);
    EXPECT_NE(lm().camPos.y, 0.0f) << "the shake itself runs as ever";
    EXPECT_EQ(follow.position().y, 0.0f) << "but the camera does not move with it";
}

TEST_F(ComfortEffects, FlashesOffHideTheMuzzleFlashesTheRedFlushAndTheEdgePulse) {
    StartWith({{5, 100}}, {.stopLineX = 200});
    ASSERT_TRUE(game.RunUntil([&] { return !gm().enemiesArr.empty(); }, 90));
    fm::SceneObject& flash = *hero().bodyGun->Find("flash");
    EXPECT_TRUE(flash.activeSelf());
    With({.flashes = false});
    EXPECT_FALSE(flash.activeSelf());
    E_Base& foe = *Enemies()[0];
    foe.Damage(1);
    game.Frames(1);
    std::vector<fm::SpriteRenderer*> pictures;
    foe.object().GetComponentsInChildren(pictures);
    for (auto* p : pictures) {
        const std::string& name = p->object().name;
        if (name == "flash" || name == "back" || name == "fill") continue;
        EXPECT_EQ(p->color.g, 1.0f) << name << " flushed red";
    }
    hero().Damage(hero().cur_hp - 10);  // under a quarter
    game.Frames(3);
    const fm::Image& glow = *game.engine.FindByName("edgeGlow")->GetComponent<fm::Image>();
    EXPECT_EQ(glow.color.a, 0.0f);
    With({});
    hero().Damage(1);
    game.Frames(8);
    EXPECT_GT(glow.color.a, 0.3f) << "with flashes on, the edge pulses at a hit under a quarter";
}

TEST_F(ComfortEffects, LargerNumbersAreHalfAsLargeAgain) {
    StartWith({}, {.stopLineX = 200});
    With({.bigNumbers = true});
    pool().damage({3, -1, -4}, 25);
    fm::SceneObject& text = *pool().damageArr[0]->Find("text");
    EXPECT_FLOAT_EQ(text.localScale().x, 1.5f);
    With({});
    pool().damage({6, -1, -4}, 25);
    EXPECT_FLOAT_EQ(pool().damageArr[1]->Find("text")->localScale().x, 1.0f);
}

TEST_F(ComfortEffects, TheLeftHandedLayoutMirrorsTheAbilityButtonsAtOnce) {
    StartWith({}, {.stopLineX = 200});
    const char* buttons[] = {"BtnKnife.InitTrace", "AbilityGrenade.InitTrace", "Btn_Dog.CreateDog",
                             "Btn_Machine.Init_Machine"};
    const fm::Vec2 canvas = fm::Canvas::SizeFor(game.backend.ScreenSize());
    std::vector<fm::Rect> right;
    for (const char* b : buttons) right.push_back(BoxOf(b));
    With({.leftHanded = true});
    for (size_t i = 0; i < right.size(); ++i) {
        const fm::Rect r = BoxOf(buttons[i]);
        EXPECT_NEAR(canvas.x - (r.x + r.w), right[i].x, 0.01f) << buttons[i] << " as far in from the right";
        EXPECT_EQ(r.y, right[i].y);
    }
    // Still the same buttons where they are drawn: a press on the knife's starts its aiming.
    const fm::Rect knife = BoxOf(buttons[0]);
    const fm::Vec2 at = fm::CanvasScreen(game.backend.ScreenSize()).ToScreen(knife.Center());
    game.backend.PointerDown(at);
    game.Frames(1);
    EXPECT_TRUE(game.engine.FindByName(buttons[0])->GetComponent<BtnKnife>()->isTrace);
    game.backend.PointerUp(at);  // let go over the buttons: the throw is called off
    game.Frames(1);
    With({});
    EXPECT_NEAR(BoxOf(buttons[0]).x, right[0].x, 0.01f) << "and back again";
}

}  // namespace
