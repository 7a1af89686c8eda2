// The bot playing real scenes on the headless back end: it drags the crosshair in battle, closes the
// tutorial and taps the report, shops by its priorities, tries a lost mission again and gives up in
// the end. Everything it does goes through the pointer.
#include "bot/autoplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "abilities/ability_grenade.h"
#include "abilities/btn_dog.h"
#include "abilities/btn_knife.h"
#include "battle/aim.h"
#include "battle/debris.h"
#include "battle/level_manager.h"
#include "battle/player.h"
#include "battle/pool.h"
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

    // A battle of mission 1 with the hero at x 0 and plain enemies at `xs` (60 hit points each at the
    // default, less than two pistol shots: no ability is worth using on them), as the map's attack starts
    // one.
    void Battle(std::vector<float> xs, float hp_level = 0.5f, float dam_level = 0) {
        gm().curLevel = 1;
        gm().isPlay = true;
        gm().camPosX = 0;
        game.engine.RegisterScene("TestBattle", [xs, hp_level, dam_level] {
            LevelManager& lm = fm::BuildBattlefield({});
            fm::PlaceHero(lm, {0, 0, 0});
            for (float x : xs)
                fm::PlacePlainEnemy({.at = {x, -1.86f, fm::kEnemyZ},
                                     .hp_level = hp_level,
                                     .dam_level = dam_level,
                                     .delay = 5});
        });
        game.engine.LoadScene("TestBattle");
        game.Frames(2);
    }
    Player& hero() { return *gm().player; }
    Aim& aim() { return *game.engine.FindByName("Aim")->GetComponent<Aim>(); }
    // How many enemies lost at least `damage` hit points since the last call (a blast, a knife: more
    // than the pistol and the crosshair do in one frame).
    int StruckAtOnce(int damage) {
        int n = 0;
        std::map<const E_Base*, int> now;
        for (fm::SceneObject* o : game.engine.FindAllWithTag("Enemy")) {
            const E_Base* e = o->GetComponent<E_Base>();
            now[e] = e->curLife;
            if (auto was = lives_.find(e); was != lives_.end() && was->second - e->curLife >= damage) ++n;
        }
        lives_ = now;
        return n;
    }
    std::map<const E_Base*, int> lives_;

    E_Base* Enemy() {
        fm::SceneObject* o = game.engine.FindWithTag("Enemy");
        return o ? o->GetComponent<E_Base>() : nullptr;
    }
};

TEST_F(AutoplayTest, DragsTheCrosshairOntoTheHerosTarget) {
    Battle({12});
    fm::Autoplay bot({.quitWhenDone = false});
    bot.Attach(game.engine);
    // Held by the finger, on the enemy (its box is 1.3 wide and 1.9 tall about its middle).
    auto onIt = [&] {
        E_Base* e = Enemy();
        if (!e || !e->isActive || !aim().isMoved) return false;
        const fm::Vec3 cross = aim().object().position(), at = e->object().position();
        return std::abs(cross.x - at.x) < 0.65f && std::abs(cross.y - at.y) < 0.95f;
    };
    ASSERT_TRUE(game.RunUntil(onIt, 300));
    // It kills the enemy and lets the crosshair go when nothing is left to aim at.
    ASSERT_TRUE(game.RunUntil([&] { return !Enemy(); }, 600));
    game.Frames(3);
    EXPECT_FALSE(aim().isMoved);
}

TEST_F(AutoplayTest, ThrowsAKnifeAtAToughEnemy) {
    Battle({12}, 6);  // 720 hit points
    BtnKnife* knife = game.engine.FindByName("BtnKnife.InitTrace")->GetComponent<BtnKnife>();
    ASSERT_EQ(knife->num, 4);
    fm::Autoplay bot({.quitWhenDone = false});
    bot.Attach(game.engine);
    ASSERT_TRUE(game.RunUntil([&] { return knife->num < 4; }, 300)) << "no knife thrown";
    EXPECT_EQ(knife->num, 3) << "one knife at a time";
    EXPECT_TRUE(game.RunUntil([&] { return StruckAtOnce(hero().dam_knife) == 1; }, 120))
        << "the knife struck it";
}

TEST_F(AutoplayTest, ThrowsAGrenadeAtAToughGroup) {
    gm().upgradeArr = {0, -1, -1, -1, 0, -1, -1};  // grenades bought, and no knife to go first
    Battle({11, 11.8f, 12.6f}, 6);                 // three of 720 hit points, side by side
    auto* grenade = game.engine.FindByName("AbilityGrenade.InitTrace")->GetComponent<AbilityGrenade>();
    ASSERT_EQ(grenade->num, 1);
    fm::Autoplay bot({.quitWhenDone = false});
    bot.Attach(game.engine);
    ASSERT_TRUE(game.RunUntil([&] { return grenade->num == 0; }, 60 * 10)) << "no grenade thrown";
    // All three lose a grenade's damage in one frame: the blast caught them together.
    EXPECT_TRUE(game.RunUntil([&] { return StruckAtOnce(hero().dam_grenade) == 3; }, 120));
}

TEST_F(AutoplayTest, SendsADogAndHoldsTheMachineGunOnToughEnemies) {
    gm().upgradeArr = {0, 0, -1, 0, -1, -1, -1};  // machine gun and dogs bought; no knife or grenade first
    Battle({11, 11.8f, 12.6f}, 6);                // three of 720 hit points, side by side
    auto* dog = game.engine.FindByName("Btn_Dog.CreateDog")->GetComponent<Btn_Dog>();
    ASSERT_EQ(dog->num, 1);
    const int rounds = gm().num_ammo;
    ASSERT_GT(rounds, 0);
    fm::Autoplay bot({.quitWhenDone = false});
    bot.Attach(game.engine);
    bool machine = false;
    game.RunUntil(
        [&] {
            machine = machine || gm().isMachine;
            return dog->num == 0 && gm().num_ammo < rounds;
        },
        60 * 20);
    EXPECT_EQ(dog->num, 0) << "a dog at them";
    EXPECT_TRUE(machine) << "the machine gun held";
    EXPECT_LT(gm().num_ammo, rounds);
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
        fm::PlacePlainEnemy({.at = {12, -1.86f, fm::kEnemyZ}, .hp_level = 100, .dam_level = 100, .delay = 1});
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
