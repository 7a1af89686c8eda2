// The pause button and panel, the tutorial and the ending: stopping the battle is isPlay false and time
// scale 0 together, resuming sets both back; leaving a mission goes through the report.
#include "audio/sound_manager.h"
#include "battle_fixture.h"
#include "core/state_dump.h"
#include "menus/btn_pause.h"
#include "menus/screen_end.h"
#include "platform/animator.h"
#include "platform/render.h"

namespace {

using PauseTest = BattleFixture;

// Gives the component itself, so a test can call Pause() directly. Unlike game.Tap, this does not
// depend on the press getting through whatever panel lies over the button.
BtnPause& PauseButton(BattleFixture& f) {
    return *f.Find("BtnPause.Pause")->GetComponent<BtnPause>();
}

// The panels that the state dump lists as shown. Without a "shown" key the result is a null value,
// which does not equal the empty array, so a dump that lacks the list fails the check instead of
// passing as "no panel".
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
    // Copied after the pause has taken hold. At time scale 0 a frame adds nothing to game time, so
    // the comparison after 30 frames can be exact.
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
    TapReport();
    EXPECT_EQ(timeScale(), 1.0f);
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Map"; }, 120));
}

TEST_F(PauseTest, PauseDoesNothingWhileTheTutorialOrTheReportHoldsTheBattle) {
    // Mission 0 is the one entered here because it has a tutorial; mission 1 has none.
    Enter(0);
    ASSERT_TRUE(lm().tutorial);
    lm().tutorial->Open();
    PauseButton(*this).Pause();
    EXPECT_FALSE(Shown("pauseScreen"));
    lm().tutorial->Close();
    lm().OpenRepotr();
    // Set to 1 by hand, so that a pause which wrongly took hold under the report would show as a
    // time scale of 0 in the last check.
    fm::Time::SetTimeScale(1);
    PauseButton(*this).Pause();
    EXPECT_FALSE(Shown("pauseScreen"));
    EXPECT_EQ(timeScale(), 1.0f);
}

using TutorialTest = BattleFixture;

TEST_F(TutorialTest, StopsTheBattlePlaysOnFramesAndCloseResumes) {
    Enter(0);
    ASSERT_TRUE(lm().tutorial);
    EXPECT_FALSE(Shown("tutorial"));
    lm().tutorial->Open();
    EXPECT_TRUE(Shown("tutorial"));
    EXPECT_FALSE(gm().isPlay);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(lm().tutorial->nameTxt->text, "Special attack");
    EXPECT_EQ(ShownPanels(), nlohmann::json::array({"tutorial"}));

    // 0.02 s of the explanation a frame, while game time stands still.
    const float stopped = game.now();
    // The animation has to advance by frames, because game time stands still: 25 frames of 0.02 s
    // make 0.5 s. The tolerance covers the rounding of 25 single-precision additions.
    const fm::Animator& anim = *lm().tutorial->animator;
    const float hand = Find("Hand")->localPosition().x;
    game.Frames(25);
    EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-4f);
    EXPECT_NE(Find("Hand")->localPosition().x, hand) << "the finger has moved";
    EXPECT_EQ(game.now(), stopped);

    // Counted just before the tap, so that the difference of one is the click of the close button
    // and not an earlier sound.
    const int plays = game.backend.silentAudio().plays();
    game.Tap("TutorialScreen.Close");
    EXPECT_FALSE(Shown("tutorial"));
    EXPECT_TRUE(gm().isPlay);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(game.backend.silentAudio().plays(), plays + 1);
    EXPECT_EQ(game.ClipOn(game.sm().channel_1), "03_click.wav");
}

TEST_F(TutorialTest, OnlyTheFirstMissionHasOneAndItsTitleFollowsTheLanguage) {
    Enter(1);
    EXPECT_FALSE(lm().tutorial);
    EXPECT_EQ(Find("tutorial"), nullptr);
    gm().language = "RU";
    Enter(0);
    lm().tutorial->Open();
    EXPECT_EQ(lm().tutorial->nameTxt->text, "Специальная атака");
    // A code that is neither RU nor EN leaves the text as it was, so the Russian title set before
    // must still be there.
    gm().language = "DE";
    lm().tutorial->Translate();
    EXPECT_EQ(lm().tutorial->nameTxt->text, "Специальная атака");
}

using EndTest = BattleFixture;

TEST_F(EndTest, TheSkyScrollsWithoutEndAndTheButtonLeadsToTheMap) {
    // Missions count from 0 to 19, so 20 means that the last one is won. That is why the map at
    // the end of this test has no start button.
    gm().curLevel = 20;
    gm().language = "RU";
    game.engine.LoadScene("End");
    game.Frames(2);
    ASSERT_EQ(game.scene(), "End");
    ScreenEnd& end = *Find("ScreenEnd")->GetComponent<ScreenEnd>();
    EXPECT_EQ(end.victoryTxt->text, "ПОБЕДА!");
    EXPECT_EQ(end.thanksTxt->text, "Спасибо за игру!");
    gm().language = "EN";
    end.Translate();
    EXPECT_EQ(end.victoryTxt->text, "VICTORY!");
    EXPECT_EQ(end.thanksTxt->text, "Thank you for playing");

    const fm::SpriteRenderer& sky = *Find("End_Back")->GetComponent<fm::SpriteRenderer>();
    const float x = sky.material.textureOffset.x;
    fm::Time::SetTimeScale(0);  // frames, not game time
    game.Frames(500);
    // 500 frames of 0.002 move the picture by 1.0. The offset is not wrapped on the way: if it
    // went back to 0 at a full width, the difference would come out near 0.
    EXPECT_NEAR(sky.material.textureOffset.x - x, 1.0f, 1e-3f) << "0.002 of the picture a frame";
    EXPECT_EQ(sky.material.textureOffset.y, 0.0f);
    fm::Time::SetTimeScale(1);

    game.Tap("ScreenEnd.Quit");
    // sceenName takes the target as soon as the button is pressed, while scene() changes later
    // during the transition; hence the wait on the next line.
    EXPECT_EQ(gm().sceenName, "Map");
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Map" && game.Settled(); }, 300));
    EXPECT_FALSE(Shown("ScreenMap.StartLevel")) << "nothing more to play";
}

}  // namespace
