// The bot playing real scenes on the headless back end: it drags the crosshair in battle, closes the
// tutorial and taps the report, shops by its priorities, tries a lost mission again and gives up in
// the end. Everything it does goes through the pointer.
#include "bot/autoplay.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/aim.h"
#include "battle/level_manager.h"
#include "battle/player.h"
#include "content/battlefield.h"
#include "core/game_manager.h"
#include "enemies/e_base.h"
#include "game_fixture.h"
#include "menus/tutorial_screen.h"

namespace {

struct AutoplayTest : ::testing::Test {
    fm::PreferencesStore store;
    Game game{store};

    void SetUp() override { game.StartToMap(); }
    GameManager& gm() { return game.gm(); }

    // A battle of mission 1 with the hero at x 0 and plain enemies at `xs`, as the map's attack starts one.
    void Battle(std::vector<float> xs, float dam_level = 0) {
        gm().curLevel = 1;
        gm().isPlay = true;
        gm().camPosX = 0;
        game.engine.RegisterScene("TestBattle", [xs, dam_level] {
            LevelManager& lm = fm::BuildBattlefield({});
            fm::PlaceHero(lm, {0, 0, 0});
            for (float x : xs) fm::PlacePlainEnemy({x, -1.86f, fm::kEnemyZ}, 1, dam_level, 5);
        });
        game.engine.LoadScene("TestBattle");
        game.Frames(2);
    }
    Aim& aim() { return *game.engine.FindByName("Aim")->GetComponent<Aim>(); }
    E_Base* Enemy() {
        fm::SceneObject* o = game.engine.FindWithTag("Enemy");
        return o ? o->GetComponent<E_Base>() : nullptr;
    }
};

TEST_F(AutoplayTest, DragsTheCrosshairOntoTheHerosTarget) {
    Battle({12});
    fm::Autoplay bot({.quitWhenDone = false});
    bot.Attach(game.engine);
    ASSERT_TRUE(game.RunUntil([&] { return Enemy() && Enemy()->isActive; }, 300));
    game.Frames(4);
    E_Base* enemy = Enemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(aim().isMoved) << "the finger holds the crosshair";
    const fm::Vec3 cross = aim().object().position();
    const fm::Vec3 at = enemy->object().position();
    EXPECT_NEAR(cross.x, at.x, 0.65f);
    EXPECT_NEAR(cross.y, at.y, 0.95f);
    // It kills the enemy and lets the crosshair go when nothing is left to aim at.
    ASSERT_TRUE(game.RunUntil([&] { return !Enemy(); }, 600));
    game.Frames(3);
    EXPECT_FALSE(aim().isMoved);
}

TEST_F(AutoplayTest, ThePassiveHeroNeverTouchesTheCrosshair) {
    Battle({12});
    fm::Autoplay bot({.style = fm::AutoplayOptions::Style::Passive, .quitWhenDone = false});
    bot.Attach(game.engine);
    const fm::Vec3 rest = aim().object().position();
    bool moved = false;
    game.RunUntil(
        [&] {
            moved = moved || aim().isMoved;
            return !Enemy();
        },
        900);
    EXPECT_FALSE(moved);
    EXPECT_EQ(aim().object().position().y, rest.y);
}

TEST_F(AutoplayTest, PlaysTheTutorialMissionThroughItsPanelAndReportBackToTheMap) {
    fm::Autoplay bot({.lastMission = 0, .quitWhenDone = false});
    bot.Attach(game.engine);
    bool tutorialShown = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (LevelManager* lm = gm().LM.get())
                tutorialShown = tutorialShown || (lm->tutorial && lm->tutorial->object().activeSelf());
            return bot.finished();
        },
        60 * 90));
    EXPECT_TRUE(tutorialShown) << "the tutorial opened and the bot closed it";
    EXPECT_EQ(game.scene(), "Map");
    EXPECT_EQ(gm().curLevel, 1);
    EXPECT_FALSE(bot.gaveUp());
    ASSERT_EQ(bot.attempts().size(), 1u);
    const fm::Attempt& a = bot.attempts()[0];
    EXPECT_EQ(a.mission, 0);
    EXPECT_EQ(a.attempt, 1);
    EXPECT_TRUE(a.won);
    EXPECT_EQ(a.kills, a.enemies);
    EXPECT_GT(a.seconds, 5);
}

TEST_F(AutoplayTest, ShopsByItsPrioritiesThenAttacks) {
    gm().curLevel = 1;
    gm().stars = 2;
    gm().total_money = 120;
    game.engine.LoadScene("Map");  // the map again, with the buttons of a game under way
    game.Frames(2);
    fm::Autoplay bot({.quitWhenDone = false});
    bot.Attach(game.engine);
    ASSERT_TRUE(game.RunUntil([&] { return static_cast<bool>(gm().LM); }, 60 * 30)) << game.scene();
    // Two stars: the grenades, then the machine gun. 120 money: health and the pistol at 50 each.
    EXPECT_EQ(gm().upgradeArr, (std::vector<int>{0, 0, 0, -1, 0, -1, -1}));
    EXPECT_EQ(gm().stars, 0);
    EXPECT_EQ(gm().ammoArr, (std::vector<int>{1, 1, 3, 0, 0, 0}));
    EXPECT_EQ(gm().total_money, 20);
    // The shops saved what they sold as the bot left them.
    EXPECT_EQ(game.prefs.GetInt("upgradeArr4"), 0);
    EXPECT_EQ(game.prefs.GetInt("ammoArr1"), 1);
}

TEST_F(AutoplayTest, TriesALostMissionAgainThenGivesUp) {
    // Mission 8 here is a rifleman no hero survives.
    game.engine.RegisterScene("Stage_8", [] {
        LevelManager& lm = fm::BuildBattlefield({});
        fm::PlaceHero(lm, {0, 0, 0});
        fm::PlacePlainEnemy({12, -1.86f, fm::kEnemyZ}, 100, 100, 1);
    });
    gm().curLevel = 8;
    game.engine.LoadScene("Map");
    game.Frames(2);
    fm::Autoplay bot({.maxTries = 2, .quitWhenDone = false});
    bot.Attach(game.engine);
    ASSERT_TRUE(game.RunUntil([&] { return bot.finished(); }, 60 * 240));
    EXPECT_TRUE(bot.gaveUp());
    ASSERT_EQ(bot.attempts().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bot.attempts()[i].mission, 8);
        EXPECT_EQ(bot.attempts()[i].attempt, i + 1);
        EXPECT_FALSE(bot.attempts()[i].won);
        EXPECT_EQ(bot.attempts()[i].hpLeft, 0);
    }
    EXPECT_EQ(gm().curLevel, 8);
    EXPECT_EQ(game.scene(), "Map");
}

}  // namespace
