// The level controller: the camera and its end, the hero's position handed on to the enemies, the shake,
// the progress arrow, the money counter, the tutorial's moment and the report.
#include <cmath>

#include "battle_fixture.h"
#include "platform/ui.h"

namespace {

using LevelManagerTest = BattleFixture;

// The stop line is the camera's end, while the hero has to go 10 further, here to 22. The camera
// leads him by 7, so it stops when he is near 5 and he walks the remaining 17 through a standing
// view.
TEST_F(LevelManagerTest, CameraLeadsTheHeroAndStopsAtTheEndLineWhileHeWalksOnToWin) {
    StartWith({}, {.stopLineX = 12});
    EXPECT_EQ(gm().LM.get(), &lm());
    EXPECT_FLOAT_EQ(lm().maxDistance, 12);
    EXPECT_FLOAT_EQ(hero().maxDistance, 22);
    game.Frames(30);
    EXPECT_FLOAT_EQ(gm().camPosX, hero().object().position().x + 7);
    EXPECT_FLOAT_EQ(lm().object().position().x, gm().camPosX);
    EXPECT_FLOAT_EQ(lm().object().position().z, -10);

    ASSERT_TRUE(game.RunUntil([&] { return !lm().isFollow; }, 600));
    const float stop = gm().camPosX;
    EXPECT_GE(stop, 12);
    // The camera moves with the hero's steps of 0.08, so it may pass the line a little before it
    // is told to stop.
    EXPECT_LT(stop, 12.2f);
    ASSERT_TRUE(game.RunUntil([&] { return gm().isStageComplete; }, 900)) << "the hero never won";
    EXPECT_FLOAT_EQ(gm().camPosX, stop);
    EXPECT_GT(hero().posX, 22);
    EXPECT_FALSE(gm().isPlay);
    EXPECT_TRUE(Shown("report"));
}

// Enemies aim at playerPos in their frame calls. An enemy placed before the hero has its call first, yet
// aims where the hero is in this frame, not where he was in the last: the controller, built before
// anything a mission places, hands the position on.
TEST_F(LevelManagerTest, EnemiesAimAtThisFramesHeroWhateverOrderTheyWerePlacedIn) {
    Start(
        [](LevelManager& lm) {
            fm::PlacePlainEnemy({.at = {9, -1.86f, -4}, .hp_level = 1, .dam_level = 0, .delay = 5});
            fm::PlaceHero(lm, {0, 0, 0});
        },
        {.stopLineX = 200});
    E_Base& e = *Enemies()[0];
    ASSERT_TRUE(game.RunUntil([&] { return e.isActive; }, 60));
    const float start = hero().posX;
    for (int i = 0; i < 20; ++i) {
        game.Frames(1);
        const fm::Vec3 at = hero().object().position();
        EXPECT_EQ(gm().playerPos, (fm::Vec3{at.x, at.y - 0.5f, -5})) << "frame " << i;
        const fm::Vec3 dir = e.bodyAim->WorldRotation() * fm::Vec3{-1, 0, 0};  // its body faces left
        const fm::Vec3 want = gm().playerPos - e.object().position();
        const float len = std::hypot(want.x, want.y);
        EXPECT_NEAR(dir.x, want.x / len, 1e-5) << "frame " << i;
        EXPECT_NEAR(dir.y, want.y / len, 1e-5) << "frame " << i;
    }
    EXPECT_GT(hero().posX, start + 0.5f) << "he walked meanwhile";
}

// The second call comes after four frames. Had it restarted the shake, about 18 frames would be
// counted instead of 14.
TEST_F(LevelManagerTest, AShakeLastsFifteenFramesAndASecondDoesNotRestartIt) {
    StartWith({});
    lm().Shake();
    int shaken = 0;
    float most = 0;
    for (int i = 0; i < 40; ++i) {
        if (i == 4) lm().Shake();
        game.Frames(1);
        const float y = lm().object().position().y;
        // The flag is checked as well as the height, since a random offset could happen to be 0
        // during the shake.
        if (lm().isShake || y != 0) ++shaken;
        most = std::max(most, std::fabs(y));
    }
    EXPECT_EQ(shaken, 14);  // the fifteenth frame ends it and puts the camera back at 0
    EXPECT_LE(most, 0.15f);
    EXPECT_GT(most, 0.1f);
    EXPECT_EQ(lm().object().position().y, 0);
}

// The arrow stands at 5 + camera x / stop line * 230, so the bar runs from 5 to 235. It is moved
// once a second, not each frame.
TEST_F(LevelManagerTest, TheArrowMovesInSecondStepsFromFiveToTheEndOfTheBar) {
    StartWith({}, {.stopLineX = 14});
    fm::SceneObject& arrow = *lm().arrow;
    EXPECT_FLOAT_EQ(arrow.localPosition().y, -12);
    EXPECT_FLOAT_EQ(arrow.localPosition().x, 5);  // the first step comes before the camera has moved
    game.Frames(30);
    EXPECT_FLOAT_EQ(arrow.localPosition().x, 5) << "between steps the arrow stands";
    // Together with the 2 frames of the start and the 30 above, these 36 make 68, just past the
    // second step. The camera is beyond 7 by then, so the arrow must be beyond 5 + 115 = 120.
    Seconds(0.6f);
    // The second step: the camera has gone on from the hero's start + 7 since then.
    EXPECT_GT(arrow.localPosition().x, 5 + 7.0f / 14 * 230);
    EXPECT_LE(arrow.localPosition().x, 5 + gm().camPosX / 14 * 230);
    ASSERT_TRUE(game.RunUntil([&] { return !lm().isFollow; }, 600));
    // Over a second is waited so that a step comes after the camera has stopped; before it, the
    // arrow shows an older place. The camera may overshoot by a step of 0.08, about 1.3 on the
    // bar, which the tolerance of 2 allows.
    Seconds(1.1f);
    EXPECT_NEAR(arrow.localPosition().x, 5 + gm().camPosX / 14 * 230, 1e-3);
    EXPECT_NEAR(arrow.localPosition().x, 235, 2);
}

// The counter must show the sum on the very frame the enemy pays. The money owned before is set
// ahead of the start, because the text is already checked before anything is earned.
TEST_F(LevelManagerTest, MoneyShowsWhatIsOwnedPlusWhatThisBattleEarned) {
    gm().total_money = 120;
    StartWith({{10, 1, 0, 5}});
    auto text = [&] { return lm().moneyNum->text; };
    EXPECT_EQ(text(), "120");
    const int reward = Enemies()[0]->money;  // read now: the enemy is gone once it has paid
    ASSERT_TRUE(game.RunUntil([&] { return gm().cur_enemies == 1; }, 600));
    EXPECT_GT(reward, 0);
    EXPECT_EQ(gm().cur_money, reward);
    EXPECT_EQ(text(), std::to_string(120 + gm().cur_money));
}

// A mission and whether the tutorial is expected to open in it.
struct TutorialCase {
    int level;
    bool opens;
};
class TutorialMoment : public BattleFixture, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialMoment, OpensAboutFiveSecondsIntoMissionZeroOnly) {
    StartWith({}, {.stopLineX = 200, .tutorial = GetParam().opens}, GetParam().level);
    const float start = game.now();
    // The result of the wait is compared with the expectation. For the mission without a tutorial
    // this means all seven seconds must pass with nothing shown.
    ASSERT_TRUE(game.RunUntil([&] { return Shown("tutorial"); }, 7 * 60) == GetParam().opens);
    if (GetParam().opens) {
        EXPECT_GE(game.now() - start, 5.0f);
        EXPECT_LE(game.now() - start, 5.6f);
    }
}
INSTANTIATE_TEST_SUITE_P(Missions, TutorialMoment,
                         ::testing::Values(TutorialCase{0, true}, TutorialCase{3, false}));

// The second call stands for a quit that meets a report already open. Leaving this way is not a
// win, so isStageComplete stays false. Free_level then empties the active list before another
// scene is loaded.
TEST_F(LevelManagerTest, TheReportOpensOnceAndTheEnemiesAreFreedBeforeLeaving) {
    StartWith({{10}});
    // The enemy at 10 is well within 12 of the camera, so by now it has woken and is on the list
    // to be freed.
    Seconds(1.5f);
    ASSERT_EQ(gm().enemiesArr.size(), 1u);
    lm().OpenRepotr();  // as the pause screen's quit does
    lm().OpenRepotr();
    EXPECT_FALSE(gm().isPlay);
    EXPECT_FALSE(gm().isStageComplete);
    EXPECT_TRUE(Shown("report"));
    lm().Free_level();
    EXPECT_TRUE(gm().enemiesArr.empty());
}

}  // namespace
