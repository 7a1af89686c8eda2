// The mission report: what it shows and banks when it opens, the experience counted into the hero's
// levels and stars, the mission counter advanced only for a won mission, the save of all of it as the
// report opens, and the tap that leaves for the map or the ending. All of it counted in frames, also
// at time scale 0.
#include "battle/player.h"
#include "battle_fixture.h"
#include "core/campaign.h"
#include "core/palette.h"
#include "core/state_dump.h"
#include "platform/ui.h"

namespace {

using ReportTest = BattleFixture;

struct Opening {
    int curLevel, killed, created, money, owned;
    const char* stage;
    const char* completed;
};

TEST_F(ReportTest, OpensWithTheMissionTheKillShareAndTheRewardBanked) {
    const Opening cases[] = {
        {4, 3, 12, 40, 100, "5", "25%"},     // left from the pause screen
        {0, 7, 9, 0, 0, "1", "77%"},         // truncated, not rounded
        {6, 0, 0, 0, 10, "7", "0%"},         // a mission without enemies
        {19, 12, 12, 999, 5, "20", "100%"},  // the last one
        {2, 1, 3, 5, 0, "3", "33%"},
    };
    for (const Opening& c : cases) {
        SCOPED_TRACE(c.stage);
        Enter(c.curLevel);
        gm().cur_enemies = c.killed;
        gm().max_enemies = c.created;
        gm().cur_money = c.money;
        gm().total_money = c.owned;
        EXPECT_FALSE(Shown("report"));
        lm().OpenRepotr();
        ASSERT_TRUE(Shown("report"));
        EXPECT_FALSE(gm().isPlay);
        EXPECT_EQ(report().stageNum->text, c.stage);
        EXPECT_EQ(report().completedNum->text, c.completed);
        EXPECT_EQ(report().rewardNum->text, std::to_string(c.money));
        EXPECT_EQ(gm().total_money, c.owned + c.money) << "banked at once";
        EXPECT_EQ(gm().cur_money, 0);
        EXPECT_FALSE(Shown("tapObj"));
        EXPECT_EQ(report().panel->localScale().x, 0.0f) << "it unfolds from nothing";
    }
}

struct Count {
    const char* name;
    int level, exp, toCount;
    int endLevel, endExp, stars;  // stars gained
    int frames;                   // frames spent counting, the last one included
    const char* levelShown;
    friend void PrintTo(const Count& c, std::ostream* os) { *os << c.name; }
};

class ReportCount : public ReportTest, public ::testing::WithParamInterface<Count> {};

TEST_P(ReportCount, MovesTheExperienceIntoLevelsAndStars) {
    const Count& c = GetParam();
    Enter(3);
    gm().herLevel = c.level;
    gm().herExp = c.exp;
    gm().freeExp = c.toCount;
    gm().stars = 4;
    lm().OpenRepotr();
    // What the count will reach is saved as the report opens, while the bar has all of it to go.
    EXPECT_EQ(store.GetInt("herLevel", -1), c.endLevel);
    EXPECT_EQ(store.GetInt("herExp", -1), c.endExp);
    EXPECT_EQ(store.GetInt("stars", -1), 4 + c.stars);
    EXPECT_EQ(gm().herLevel, c.level);
    EXPECT_EQ(gm().freeExp, c.toCount);
    ASSERT_TRUE(game.RunUntil([&] { return report().state == 1; }, 20));
    int frames = 0;
    while (!report().isEnd && frames < 1000) {
        game.Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(gm().herLevel, c.endLevel);
    EXPECT_EQ(gm().herExp, c.endExp);
    EXPECT_EQ(gm().freeExp, 0);
    EXPECT_EQ(gm().stars, 4 + c.stars);
    EXPECT_EQ(report().levelNum->text, c.levelShown);
    const float share = static_cast<float>(c.endExp) / static_cast<float>(c.endLevel * 1500 - 1000);
    EXPECT_FLOAT_EQ(report().line->localScale().x, share) << "the bar shows the share of the level";
    // Saved when the count is done, with all of it.
    EXPECT_EQ(store.GetInt("herLevel", -1), c.endLevel);
    EXPECT_EQ(store.GetInt("herExp", -1), c.endExp);
    EXPECT_EQ(store.GetInt("stars", -1), 4 + c.stars);
}

INSTANTIATE_TEST_SUITE_P(
    Experience, ReportCount,
    ::testing::Values(
        // 504 completes level 1 (the 4 beyond 500 are dropped), the next frame moves the other 5.
        Count{"OverTheEdgeIsDropped", 1, 499, 10, 2, 5, 1, 3, "02"},
        // 22 a frame: the 91st step reaches 2002 and completes level 2.
        Count{"NinetyOneStepsOfLevelTwo", 2, 0, 2002, 3, 0, 1, 92, "03"},
        // 100 steps of 5, 91 of 22 with 2 dropped, then 38, 38 and 22 in level 3.
        Count{"TwoLevelsInOneReport", 1, 0, 2600, 3, 98, 2, 195, "03"},
        Count{"NothingToCount", 3, 1200, 0, 3, 1200, 0, 1, "03"},
        Count{"LevelNine", 9, 0, 0, 9, 0, 0, 1, "09"}, Count{"LevelTen", 10, 7, 0, 10, 7, 0, 1, "10"}),
    [](const ::testing::TestParamInfo<Count>& p) { return std::string(p.param.name); });

TEST_F(ReportTest, UnfoldsInTenFramesAndTheTapLabelBlinks) {
    Enter(1);
    lm().OpenRepotr();
    const fm::Image& back = *report().back;
    for (int frame = 1; frame <= 10; ++frame) {
        game.Frames(1);
        EXPECT_NEAR(report().panel->localScale().x, 0.1f * static_cast<float>(frame), 1e-5f) << frame;
        EXPECT_EQ(report().state, 0) << frame;
    }
    game.Frames(1);
    EXPECT_EQ(report().state, 1) << "the count begins in the eleventh frame";
    EXPECT_NEAR(back.color.a, 0.33f, 1e-4f);
    ASSERT_TRUE(CountDone());
    EXPECT_NEAR(back.color.a, 0.33f, 1e-4f) << "the backdrop stops with the unfolding";
    EXPECT_TRUE(Shown("tapObj"));
    // From clear to about 1.02 in 34 frames, one frame held, down again.
    const fm::UIText& tap = *report().tapTxt;
    EXPECT_EQ(tap.color.a, 0.0f);
    game.Frames(34);
    EXPECT_NEAR(tap.color.a, 1.02f, 1e-4f);
    game.Frames(1);
    EXPECT_NEAR(tap.color.a, 1.02f, 1e-4f);
    game.Frames(1);
    EXPECT_NEAR(tap.color.a, 0.99f, 1e-4f);
    EXPECT_EQ(tap.color.r, 1.0f) << "white";
}

struct Leaving {
    bool won;
    int curLevel, nextLevel;
    const char* scene;
};

TEST_F(ReportTest, AdvancesTheMissionOnlyWhenWonAndTheTapLeaves) {
    const Leaving cases[] = {
        {true, 18, 19, "Map"}, {true, 19, 20, "End"}, {false, 19, 19, "Map"}, {false, 0, 0, "Map"}};
    for (const Leaving& c : cases) {
        SCOPED_TRACE(std::to_string(c.curLevel) + (c.won ? " won" : " lost"));
        Enter(c.curLevel);
        gm().freeExp = 300;
        gm().isStageComplete = c.won;
        lm().OpenRepotr();
        EXPECT_EQ(store.GetInt("curLevel", -1), c.nextLevel) << "saved as the report opens";
        game.Frames(12);
        ASSERT_FALSE(report().isEnd);
        const std::string before = gm().sceenName;
        TapReport();
        EXPECT_EQ(gm().sceenName, before) << "a press before the count is done does nothing";
        EXPECT_EQ(gm().curLevel, c.curLevel);
        ASSERT_TRUE(CountDone());
        EXPECT_EQ(gm().curLevel, c.nextLevel);
        EXPECT_EQ(store.GetInt("curLevel", -1), c.nextLevel) << "saved";
        fm::Time::SetTimeScale(0);  // as after a quit from the pause screen
        ASSERT_TRUE(ReadyForTap());
        TapReport();
        EXPECT_EQ(timeScale(), 1.0f);
        EXPECT_TRUE(gm().enemiesArr.empty());
        EXPECT_EQ(gm().sceenName, c.scene);
        ASSERT_TRUE(game.RunUntil([&] { return game.scene() == c.scene && game.Settled(); }, 300));
        if (std::string(c.scene) == "Map") continue;
        gm().curLevel = 0;  // for the next case: back on the map
        game.engine.LoadScene("Map");
        game.Frames(2);
    }
}

struct Ending {
    const char* name;
    MissionOutcome outcome;
    const char* call;     // the clip the report opens with
    const char *en, *ru;  // the ribbon's words
    fm::Color ribbon;
};

class ReportOutcome : public ReportTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(ReportOutcome, SaysHowTheMissionEndedWithACallOfItsOwn) {
    const Ending& c = GetParam();
    Enter(3);
    switch (c.outcome) {
        case MissionOutcome::Won:
            gm().isStageComplete = true;
            lm().OpenRepotr();
            break;
        case MissionOutcome::Lost:  // he falls, runs off the view, and the report opens on its own
            gm().player->Damage(100000);
            ASSERT_TRUE(game.RunUntil([&] { return Shown("report"); }, 600));
            break;
        case MissionOutcome::Left:
            game.Tap("BtnPause.Pause");
            game.Tap("ScreeenPause.Quit");
            break;
    }
    ASSERT_TRUE(Shown("report"));
    EXPECT_EQ(report().outcome, c.outcome);
    EXPECT_EQ(game.ClipOn(game.sm().super_channel), c.call);
    EXPECT_TRUE(game.sm().super_channel->IsPlaying());
    game.Frames(1);
    // The ribbon over the panel says it in words and in its colour; "Report" stays the panel's title.
    EXPECT_EQ(Find("outcomeTxt")->GetComponent<fm::UIText>()->text, c.en);
    EXPECT_EQ(Find("outcome")->GetComponent<fm::Image>()->color, c.ribbon);
    EXPECT_EQ(report().reportTxt->text, "Report");
    gm().language = "RU";
    Find("report")->GetComponent<ReportScreen>()->outcome =
        c.outcome == MissionOutcome::Won ? MissionOutcome::Left : MissionOutcome::Won;
    game.Frames(1);
    report().outcome = c.outcome;
    game.Frames(1);
    EXPECT_EQ(Find("outcomeTxt")->GetComponent<fm::UIText>()->text, c.ru);
}

INSTANTIATE_TEST_SUITE_P(Missions, ReportOutcome,
                         ::testing::Values(Ending{"won", MissionOutcome::Won, "21_mission_won.wav", "Victory",
                                                  "Победа", fm::palette::kGold},
                                           Ending{"lost", MissionOutcome::Lost, "22_mission_lost.wav",
                                                  "Mission failed", "Миссия провалена", fm::palette::kRed},
                                           Ending{"left", MissionOutcome::Left, "23_mission_left.wav",
                                                  "Mission left", "Миссия покинута", fm::palette::kSteel}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReportTest, TakesNoTapInItsFirstSecondSoAPressMeantForTheBattleDoesNotDismissIt) {
    Enter(2);
    lm().OpenRepotr();  // nothing to count: done in a dozen frames
    ASSERT_TRUE(CountDone(30));
    gm().sceenName.clear();
    TapReport();  // the finger that was throwing a knife as the hero fell
    EXPECT_EQ(gm().sceenName, "") << "dismissed unread";
    EXPECT_TRUE(Shown("report"));
    game.RunUntil([&] { return fm::Time::unscaledTime() - report().shownAt >= 0.9f; });
    TapReport();
    EXPECT_EQ(gm().sceenName, "");
    ASSERT_TRUE(ReadyForTap());
    TapReport();
    EXPECT_EQ(gm().sceenName, "Map");
}

TEST_F(ReportTest, TheLastBattlePlayedAgainAfterTheCampaignKeepsItWon) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        gm().curLevel = kMissionCount;
        gm().isPlay = true;
        game.engine.LoadScene("Stage_19");
        game.Frames(2);
        gm().isStageComplete = won;
        lm().OpenRepotr();
        EXPECT_EQ(report().stageNum->text, "20");
        ASSERT_TRUE(ReadyForTap());
        EXPECT_EQ(gm().curLevel, kMissionCount);
        EXPECT_EQ(store.GetInt("curLevel", -1), kMissionCount);
        TapReport();
        EXPECT_EQ(gm().sceenName, "End") << "the campaign is won: its ending again";
        ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "End" && game.Settled(); }, 300));
    }
}

TEST_F(ReportTest, CaptionsFollowTheLanguage) {
    Enter(1);
    gm().language = "RU";
    lm().OpenRepotr();
    ReportScreen& r = report();
    EXPECT_EQ(r.reportTxt->text, "Рапорт");
    EXPECT_EQ(r.stageTxt->text, "Миссия:");
    EXPECT_EQ(r.completedTxt->text, "Завершено:");
    EXPECT_EQ(r.rewardTxt->text, "Получено:");
    EXPECT_EQ(r.levelTxt->text, "Ур-нь");
    EXPECT_EQ(r.tapTxt->text, "Нажми чтобы продолжить");
    gm().language = "DE";
    r.Translate();
    EXPECT_EQ(r.reportTxt->text, "Рапорт") << "another code changes nothing";
    gm().language = "EN";
    r.Translate();
    EXPECT_EQ(r.reportTxt->text, "Report");
    EXPECT_EQ(r.stageTxt->text, "Mission:");
    EXPECT_EQ(r.completedTxt->text, "Completed:");
    EXPECT_EQ(r.rewardTxt->text, "Reward:");
    EXPECT_EQ(r.levelTxt->text, "Level");
    EXPECT_EQ(r.tapTxt->text, "Tap to continue");
}

}  // namespace
