// The hero's rig as the player sees it: his bar red under a quarter of his hit points, and, fallen, his
// figure lying where he fell, whole inside the view on every shape of screen, while his object runs off,
// and later hits' numbers over him there.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "platform/camera.h"
#include "platform/render.h"

namespace {

using HeroRig = BattleFixture;

struct Health {
    float share;  // of his hit points
    const char* fill;
};

TEST_F(HeroRig, HisBarTurnsRedUnderAQuarterAndBackAbove) {
    StartWith({}, {.stopLineX = 200});
    const fm::SpriteRenderer* fill = hero().lineHp->GetComponent<fm::SpriteRenderer>();
    ASSERT_NE(fill, nullptr);
    for (const Health& h : {Health{1.0f, "Battle/HpFillHero"}, Health{0.26f, "Battle/HpFillHero"},
                            Health{0.25f, "Battle/HpFillHero"}, Health{0.24f, "Battle/HpFillEnemy"},
                            Health{0.01f, "Battle/HpFillEnemy"}, Health{0.6f, "Battle/HpFillHero"}}) {
        hero().cur_hp = static_cast<int>(std::lround(h.share * static_cast<float>(hero().max_hp)));
        game.Frames(1);
        ASSERT_TRUE(fill->sprite) << h.share;
        EXPECT_EQ(fill->sprite->path, h.fill) << h.share;
    }
}

struct Shape {
    const char* name;
    fm::Vec2 window;
};

class FallenHero : public BattleFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        game.backend.SetScreen(GetParam().window);
    }
    // The window box ([left, top, right, bottom], pixels, y down) over the corners of every picture his
    // figure shows.
    struct Box {
        float left, top, right, bottom;
    };
    Box FigureBox() {
        const fm::Camera* cam = fm::Camera::main();
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        std::vector<fm::SpriteRenderer*> pictures;
        hero().object().Find("figure")->GetComponentsInChildren(pictures);
        for (fm::SpriteRenderer* r : pictures) {
            if (!r->object().activeInHierarchy() || !r->sprite) continue;
            const fm::Vec2 half = r->DrawSize() * 0.5f;
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const fm::Vec2 at =
                        cam->WorldToScreenPoint(r->object().TransformPoint({sx * half.x, sy * half.y, 0}));
                    left = std::min(left, at.x), right = std::max(right, at.x);
                    top = std::min(top, at.y), bottom = std::max(bottom, at.y);
                }
        }
        return {left, top, right, bottom};
    }
};

TEST_P(FallenHero, LiesWholeInsideTheViewWhereHeFell) {
    StartWith({{5, 1000}}, {.stopLineX = 200});
    Seconds(0.5f);
    hero().Damage(hero().cur_hp + 50);
    ASSERT_FALSE(hero().isAlive);
    Seconds(1.5f);  // over, and the bounce spent
    fm::SceneObject* figure = hero().object().Find("figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_NEAR(figure->eulerAngles().z, 84, 1) << "lying on his back";
    const fm::Vec3 lying = figure->position();
    const Box box = FigureBox();
    const fm::Vec2 w = GetParam().window;
    EXPECT_GE(box.left, 0) << "his head inside the left edge";
    EXPECT_LE(box.right, w.x);
    EXPECT_LE(box.bottom, w.y);
    EXPECT_GT(box.top, 0);

    Seconds(1.0f);  // his object goes on running left, the view stays
    EXPECT_LT(hero().object().position().x, lying.x - 1);
    EXPECT_NEAR(figure->position().x, lying.x, 1e-4) << "the figure stays where he fell";
    EXPECT_NEAR(figure->position().y, lying.y, 1e-4);
    EXPECT_GE(FigureBox().left, 0);

    // A later hit's number rises over where he lies, not where his object has run to.
    hero().Damage(5);
    const fm::SceneObject* newest = nullptr;
    for (const auto& o : pool().heroArr)
        if (o->activeSelf() &&
            (!newest || o->GetComponent<PopDamage>()->shownAt > newest->GetComponent<PopDamage>()->shownAt))
            newest = o.get();
    ASSERT_NE(newest, nullptr);
    EXPECT_NEAR(newest->position().x, hero().body->position().x, 1.5f);
    Seconds(0.5f);
    EXPECT_NEAR(newest->position().x, hero().body->position().x, 1.5f) << "and stays there";
}

INSTANTIATE_TEST_SUITE_P(Shapes, FallenHero,
                         ::testing::Values(Shape{"four_by_three", {1440, 1080}},
                                           Shape{"sixteen_by_nine", {1920, 1080}},
                                           Shape{"phone_19_5_by_9", {2340, 1080}},
                                           Shape{"twenty_one_by_nine", {2520, 1080}}),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

}  // namespace
