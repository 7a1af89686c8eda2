// The tutorial of the first mission: it stops the battle, plays its explanation on frames while game time
// stands still, and resumes the battle when closed; its title follows the language.
#include "battle_fixture.h"
#include "core/state_dump.h"
#include "platform/animator.h"

namespace {

nlohmann::json ShownPanels() {
    return DumpState().value("shown", nlohmann::json());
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
    EXPECT_EQ(lm().tutorial->captionTxt->text, "Hold the knife button, drag onto an enemy and let go")
        << "under the clip, in words";
    EXPECT_EQ(ShownPanels(), nlohmann::json::array({"tutorial"}));

    // 0.02 s of the explanation a frame, while game time stands still.
    const float stopped = game.now();
    const fm::Animator& anim = *lm().tutorial->animator;
    const float hand = Find("Hand")->localPosition().x;
    game.Frames(25);
    EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-4f);
    EXPECT_NE(Find("Hand")->localPosition().x, hand) << "the finger has moved";
    EXPECT_EQ(game.now(), stopped);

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
    EXPECT_EQ(lm().tutorial->captionTxt->text, "Зажми кнопку ножа, веди к врагу и отпусти");
    gm().language = "DE";
    lm().tutorial->Translate();
    EXPECT_EQ(lm().tutorial->nameTxt->text, "Специальная атака");
}

}  // namespace
