// Esc and the Android back key reach the topmost thing on the screen: the open panel closes, the battle
// pauses and continues, the report takes it as its tap, the tutorial closes; a transition keeps it.
// A battle left in the background waits on the pause panel.
#include "core/back_key.h"

#include "battle_fixture.h"
#include "menus/screen_settings.h"
#include "platform/input.h"

namespace {

struct BackKeyTest : BattleFixture, ::testing::WithParamInterface<const char*> {
    // The key down for a frame and up again, as a player presses it.
    void Back() {
        game.backend.KeyDown(GetParam());
        game.Frames(1);
        game.backend.KeyUp(GetParam());
        game.Frames(1);
    }
    void Settle() {
        ASSERT_TRUE(game.RunUntil([&] { return game.Settled(); }, 400));
    }
};

TEST_P(BackKeyTest, ClosesTheTopmostPanelOfTheMap) {
    Back();
    EXPECT_EQ(game.scene(), "Map") << "with nothing open it does nothing";

    game.Tap("ScreenSettings.Init");
    game.Tap("ScreenSettings.Open_Reset_Data");
    ASSERT_TRUE(Shown("screenReset"));
    Back();
    EXPECT_FALSE(Shown("screenReset")) << "the dialog closes: the settings gave way to it";
    EXPECT_FALSE(Shown("ScreenSettings"));
    game.Tap("ScreenSettings.Init");
    Back();
    EXPECT_FALSE(Shown("ScreenSettings"));

    game.Tap("ScreenCredits.Init");
    gm().ShowPopInfo("stage_5.json: enemies[3].kind: unknown kind");
    Back();
    EXPECT_FALSE(Shown("screenInfo")) << "the pop-up is over every scene";
    EXPECT_TRUE(Shown("ScreenCredits"));
    Back();
    EXPECT_FALSE(Shown("ScreenCredits"));
}

TEST_P(BackKeyTest, PausesContinuesTapsTheReportAndClosesTheTutorial) {
    Enter(0);
    Back();
    EXPECT_TRUE(Shown("pauseScreen"));
    EXPECT_EQ(timeScale(), 0.0f);
    Back();
    EXPECT_FALSE(Shown("pauseScreen")) << "as continue";
    EXPECT_TRUE(gm().isPlay);
    EXPECT_EQ(timeScale(), 1.0f);

    lm().tutorial->Open();
    Back();
    EXPECT_FALSE(Shown("tutorial"));
    EXPECT_FALSE(Shown("pauseScreen"));
    EXPECT_TRUE(gm().isPlay);

    lm().OpenRepotr();
    Back();
    EXPECT_TRUE(Shown("report")) << "nothing until the count is done";
    ASSERT_TRUE(ReadyForTap());
    const uint64_t tapped = game.engine.clock().frame;
    gm().sceenName.clear();
    Back();
    EXPECT_EQ(gm().sceenName, "Map") << "the report's tap";
    EXPECT_EQ(timeScale(), 1.0f);
    // The transition's black image keeps a second press from the report: one fade, of 2 s.
    game.Frames(3);
    Back();
    Settle();
    EXPECT_EQ(game.scene(), "Map");
    EXPECT_NEAR(static_cast<double>(game.engine.clock().frame - tapped), 121.0, 2.0);
}

TEST_P(BackKeyTest, LeavesTheEndingForTheMap) {
    gm().curLevel = 20;
    game.engine.LoadScene("End");
    game.Frames(2);
    ASSERT_EQ(game.scene(), "End");
    Back();
    EXPECT_EQ(gm().sceenName, "Map");
}

INSTANTIATE_TEST_SUITE_P(Keys, BackKeyTest, ::testing::Values("Escape", "AC Back"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param) == "Escape" ? "Escape" : "AndroidBack";
                         });

using FocusTest = BattleFixture;

TEST_F(FocusTest, ABattleLeftInTheBackgroundWaitsOnThePausePanel) {
    for (fm::FocusEvent leave : {fm::FocusEvent::Lost, fm::FocusEvent::Minimised}) {
        Enter(2);
        game.backend.Focus(leave);
        game.Frames(1);
        EXPECT_TRUE(Shown("pauseScreen"));
        EXPECT_FALSE(gm().isPlay);
        game.backend.Focus(fm::FocusEvent::Gained);
        game.Frames(5);
        EXPECT_TRUE(Shown("pauseScreen")) << "and does not go on by itself";
        EXPECT_EQ(timeScale(), 0.0f);
    }
}

TEST_F(FocusTest, TheTutorialAndTheReportStayAsTheyAre) {
    Enter(0);
    lm().tutorial->Open();
    game.backend.Focus(fm::FocusEvent::Lost);
    game.Frames(2);
    EXPECT_TRUE(Shown("tutorial"));
    EXPECT_FALSE(Shown("pauseScreen"));
    lm().tutorial->Close();
    game.Frames(2);
    EXPECT_FALSE(Shown("pauseScreen")) << "an old focus loss is not kept for later";
    lm().OpenRepotr();
    game.backend.Focus(fm::FocusEvent::Lost);
    game.Frames(2);
    EXPECT_FALSE(Shown("pauseScreen"));
}

TEST_F(FocusTest, LostDuringTheFadeInThePanelOpensOnceTheBattleIsInView) {
    gm().curLevel = 1;
    game.Tap("ScreenMap.StartLevel");
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Stage_1"; }, 100));
    game.Frames(3);
    ASSERT_TRUE(TransitionShowing());
    game.backend.Focus(fm::FocusEvent::Lost);
    game.Frames(1);
    EXPECT_FALSE(Shown("pauseScreen")) << "not under the black image";
    ASSERT_TRUE(game.RunUntil([&] { return !TransitionShowing(); }, 200)) << "the fade goes on";
    game.Frames(1);
    EXPECT_TRUE(Shown("pauseScreen"));
    EXPECT_EQ(timeScale(), 0.0f);
}

}  // namespace
