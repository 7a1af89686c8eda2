// Flyers on their figure-eight, the boss moving between its points as it loses hit points, and the
// flyers' death: the crew is gone and the machine rises out of the view.
#include "enemies/flyers.h"

#include <algorithm>
#include <cmath>

#include "enemies/e_hp.h"
#include "kinds_fixture.h"

namespace {

using FlyerTest = KindsFixture;

// Point 0 is the spot where the entry places it, so numPoz 0 means the boss has not moved yet. At
// battle level 5 this hp_level gives the 1000 hit points that the thresholds below are worked out
// for.
const char* kBoss = R"({"kind": "Boss", "x": 20, "y": 1.5, "hp_level": 5,
                        "points": [[20, 1.5], [24, 2], [18, 0.5], [22, 2.5], [16, 1]]})";

TEST_F(FlyerTest, HoversOnAnUprightFigureEightThreeUnitsAcross) {
    StartKinds({R"({"kind": "En_22", "x": 20, "y": 1.5, "hp_level": 50})"}, false);
    auto* e = First<En_22>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->posX, 20);
    EXPECT_EQ(e->posY, 1.5f);
    gm().camPosX = 10;
    ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, 62));
    float minX = 100, maxX = -100, minY = 100, maxY = -100;
    // y's angle grows by 0.01 a frame, so a full turn takes 6.2832 / 0.01 = 628.3 frames, rounded
    // up to 629. x's angle grows by 0.02 and makes two turns in that time, which draws the eight.
    const int frames = static_cast<int>(2 * 3.14159265f / 0.01f) + 1;  // one whole turn of y
    for (int i = 0; i < frames; ++i) {
        game.Frames(1);
        const fm::Vec3 p = e->object().position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // The angles move on after the position is set, so the position seen after a frame belongs
        // to the angles one step back: 0.02 for x and 0.01 for y.
        EXPECT_NEAR(p.x, 20 + 1.5f * std::sin(e->ang1 - 0.02f), 1e-4f);
        EXPECT_NEAR(p.y, 1.5f + 1.5f * std::sin(e->ang2 - 0.01f), 1e-4f);
    }
    EXPECT_NEAR(e->ang1, 2 * e->ang2, 1e-3f) << "x swings twice as fast as y";
    // Twice the swing of 1.5. The tolerance covers frames that fall just beside the peak of the
    // sine.
    EXPECT_NEAR(maxX - minX, 3, 0.01f);
    EXPECT_NEAR(maxY - minY, 3, 0.01f);
}

class FlyersDie : public KindsFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(FlyersDie, PayOnceLoseTheirCrewAndRiseAwayOutOfTheFight) {
    StartKinds({GetParam()}, false, 5);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    gm().camPosX = 10;
    ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, 62));
    // Read before the hit, because the reward is paid within the single frame that follows it.
    const int money = gm().cur_money, exp = gm().freeExp;
    e->Damage(e->maxLife);
    game.Frames(1);
    EXPECT_EQ(gm().cur_money, money + e->money);
    EXPECT_EQ(gm().freeExp, exp + e->exp);
    EXPECT_EQ(gm().cur_enemies, 1);
    EXPECT_FALSE(e->isActive);
    // Out of the list of targets at once, although the object itself lives on for about six
    // seconds while it rises.
    EXPECT_TRUE(gm().enemiesArr.empty());
    EXPECT_TRUE(gm().isChange);
    EXPECT_FALSE(ShownPart(*e, "hp") || ShownPart(*e, "hpFrame/hp"));
    EXPECT_FALSE(e->bodyAim->activeSelf());
    EXPECT_FALSE(ShownPart(*e, "leg")) << "the crew is gone";
    EXPECT_EQ(InUse(pool().scullArr), 1);

    const float startY = e->object().position().y;
    Seconds(3);
    // A hit on the dying machine must neither take its hit points below 0 nor count and pay a
    // second time.
    e->Damage(10);
    EXPECT_EQ(e->curLife, 0);
    EXPECT_EQ(gm().cur_enemies, 1) << "paid once";
    EXPECT_GT(e->object().position().y, startY);
    // 3 + 2.9 s after the death it is still there, and 0.2 s later it is gone, which pins the rise
    // to about 6 s.
    Seconds(2.9f);
    ASSERT_EQ(Enemies().size(), 1u);
    EXPECT_LT(e->object().position().y, 13);
    Seconds(0.2f);
    EXPECT_TRUE(Enemies().empty()) << "freed at the end of its rise to y 13";
}
INSTANTIATE_TEST_SUITE_P(Kinds, FlyersDie,
                         ::testing::Values(R"({"kind": "En_22", "x": 20, "y": 1.5})", kBoss));

struct BossHits {
    std::vector<int> hits;  // hit points taken, one hit a frame
    int numPoz;             // the point it is at afterwards
    int curLife;            // its hit points afterwards (maxLife 1000)
};
class BossMoves : public KindsFixture, public ::testing::WithParamInterface<BossHits> {};

// maxLife 1000: the thresholds are 800, 600, 399 and 200; a relocation gives back what was lost
// beyond its threshold, and at 0 it dies wherever it is.
TEST_P(BossMoves, ToItsNextPointAtEachThreshold) {
    const BossHits& c = GetParam();
    StartKinds({kBoss}, false, 5);
    auto* e = First<Boss>();
    ASSERT_NE(e, nullptr);
    // The hits in the table are absolute numbers that fit only 1000 hit points, so another value
    // stops the test here.
    ASSERT_EQ(e->maxLife, 1000);
    gm().camPosX = 14;  // every point within 12
    for (int hit : c.hits) {
        // A boss in flight ignores damage, so each hit has to wait for its return or it would be
        // lost and the sums would not add up. 200 frames are over 3 s, enough for the flight of 2
        // s.
        ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, 200)) << "back in the fight after its flight";
        e->Damage(hit);
        game.Frames(1);
    }
    EXPECT_EQ(e->numPoz, c.numPoz);
    // A killed boss is checked by the kill count and by its point, which stays the one it held
    // when the last hit came.
    if (c.curLife == 0) {
        EXPECT_EQ(gm().cur_enemies, 1);
        return;
    }
    EXPECT_EQ(e->curLife, c.curLife);
    EXPECT_EQ(gm().cur_enemies, 0);
}
// The pairs sit on both sides of a threshold. 199 leaves 801 and it stays; 200 leaves 800 and it
// moves to point 1. A hit of 500 passes both 800 and 600 but moves it one point only and restores
// it to 800. From 600, a hit of 200 leaves 400 and it stays, while 201 leaves 399 and sends it to
// point 3. Below 200 no threshold is left: 150 more leaves 50 at point 4.
INSTANTIATE_TEST_SUITE_P(Thresholds, BossMoves,
                         ::testing::Values(BossHits{{199}, 0, 801}, BossHits{{200}, 1, 800},
                                           BossHits{{500}, 1, 800}, BossHits{{200, 200}, 2, 600},
                                           BossHits{{200, 200, 200}, 2, 400},
                                           BossHits{{200, 200, 201}, 3, 399},
                                           BossHits{{200, 200, 201, 199}, 4, 200},
                                           BossHits{{200, 200, 201, 199, 150}, 4, 50}, BossHits{{1000}, 0, 0},
                                           BossHits{{200, 200, 201, 199, 200}, 4, 0}));

TEST_F(FlyerTest, TheBossFliesTwoSecondsToItsPointOutOfTheFightThenFightsAgain) {
    StartKinds({kBoss}, false, 5);
    auto* e = First<Boss>();
    ASSERT_NE(e, nullptr);
    gm().camPosX = 14;
    ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, 62));
    // 1000 - 300 = 700 is below 800, so it is put back to 800 and sent to the second point.
    e->Damage(300);
    game.Frames(1);
    const float left = game.now();
    EXPECT_FALSE(e->isActive);
    EXPECT_TRUE(gm().enemiesArr.empty());
    // posX and posY, the centre of the hover, take the new point as the flight starts, not when
    // the body arrives.
    EXPECT_EQ(e->posX, 24);
    EXPECT_EQ(e->posY, 2);
    // With the angle back at 0 the sine offset is 0, so hovering resumes without a jump.
    EXPECT_EQ(e->ang1, 0);
    e->Damage(50);
    EXPECT_EQ(e->curLife, 800) << "flying, it takes nothing";
    ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, 200));
    EXPECT_NEAR(game.now() - left, 2, 0.03f);
    EXPECT_EQ(e->object().position().x, 24);
    EXPECT_EQ(e->object().position().y, 2);
    EXPECT_EQ(gm().enemiesArr.size(), 1u);
    EXPECT_NEAR(e->timer, game.now() + 1, 0.02f);
}

TEST_F(FlyerTest, ABossWhosePointIsFarFromTheCameraWaitsThereUntilItComesNear) {
    StartKinds({R"({"kind": "Boss", "x": 20, "hp_level": 5,
                    "points": [[20, 1.5], [60, 2], [60, 2], [60, 2], [60, 2]]})"},
               false, 5);
    auto* e = First<Boss>();
    ASSERT_NE(e, nullptr);
    gm().camPosX = 10;
    ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, 62));
    // 1000 - 200 = 800 reaches the first threshold exactly, and the next point lies 50 from the
    // camera.
    e->Damage(200);
    // Twice the flight time, so it has long arrived and only the distance keeps it out of the
    // fight.
    Seconds(4);
    EXPECT_EQ(e->object().position().x, 60);
    EXPECT_FALSE(e->isActive);
    // 11 from the point at 60, near enough to join the fight.
    gm().camPosX = 49;
    Seconds(1.1f);
    EXPECT_TRUE(e->isActive);
}

}  // namespace
