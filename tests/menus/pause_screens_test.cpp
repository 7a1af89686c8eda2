// The pause button and panel: stopping the battle is isPlay false and time scale 0 together, resuming sets
// both back; leaving a mission goes through the report.
#include "audio/sound_manager.h"
#include "battle_fixture.h"
#include "core/state_dump.h"
#include "menus/btn_pause.h"

namespace {

using PauseTest = BattleFixture;

BtnPause& PauseButton(BattleFixture& f) {
    return *f.Find("BtnPause.Pause")->GetComponent<BtnPause>();
}

nlohmann::json ShownPanels() {
    return DumpState().value("shown", nlohmann::json());
}

TEST_F(PauseTest, PauseStopsTheBattleAndContinueResumesIt) {
    Enter(2);
    EXPECT_EQ(ShownPanels(), nlohmann::json::array());
    game.Tap("BtnPause.Pause");
    EXPECT_FALSE(gm().isPlay);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(Shown("pauseScreen"));
    EXPECT_EQ(ShownPanels(), nlohmann::json::array({"pauseScreen"}));
    const float stopped = game.now();
    game.Frames(30);
    EXPECT_EQ(game.now(), stopped) << "game time stands still";

    PauseButton(*this).Pause();  // a second press while the panel is shown
    EXPECT_TRUE(Shown("pauseScreen"));
    EXPECT_EQ(timeScale(), 0.0f);

    game.Tap("ScreeenPause.Continue");
    EXPECT_TRUE(gm().isPlay);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(Shown("pauseScreen"));
    game.Frames(2);
    EXPECT_GT(game.now(), stopped);
}

TEST_F(PauseTest, QuitEndsTheMissionOnTheReportAndKeepsTheMissionCounter) {
    Enter(4);
    gm().cur_enemies = 3;
    gm().max_enemies = 12;
    gm().cur_money = 40;
    gm().total_money = 60;
    gm().freeExp = 120;
    game.Tap("BtnPause.Pause");
    game.Tap("ScreeenPause.Quit");
    EXPECT_FALSE(Shown("pauseScreen"));
    ASSERT_TRUE(Shown("report"));
    EXPECT_EQ(ShownPanels(), nlohmann::json::array({"report"}));
    EXPECT_FALSE(gm().isStageComplete);
    EXPECT_EQ(timeScale(), 0.0f) << "the report runs on frames";
    EXPECT_EQ(report().completedNum->text, "25%");
    EXPECT_EQ(report().rewardNum->text, "40");
    game.Frames(5);
    EXPECT_EQ(gm().total_money, 100);
    EXPECT_EQ(store.GetInt("total_money", -1), 100) << "the mission is stored as the report opens";
    ASSERT_TRUE(CountDone());
    EXPECT_EQ(gm().curLevel, 4);
    EXPECT_EQ(store.GetInt("total_money", -1), 100) << "the money is banked and saved";
    EXPECT_EQ(gm().herExp, 120);
    ASSERT_TRUE(ReadyForTap());
    TapReport();
    EXPECT_EQ(timeScale(), 1.0f);
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Map"; }, 120));
}

TEST_F(PauseTest, PauseDoesNothingWhileTheTutorialOrTheReportHoldsTheBattle) {
    Enter(0);
    ASSERT_TRUE(lm().tutorial);
    lm().tutorial->Open();
    PauseButton(*this).Pause();
    EXPECT_FALSE(Shown("pauseScreen"));
    lm().tutorial->Close();
    lm().OpenRepotr();
    fm::Time::SetTimeScale(1);
    PauseButton(*this).Pause();
    EXPECT_FALSE(Shown("pauseScreen"));
    EXPECT_EQ(timeScale(), 1.0f);
}

}  // namespace
