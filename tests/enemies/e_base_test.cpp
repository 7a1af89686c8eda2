// The plain enemy: its values from the mission's tables, waking by distance, aiming, attacking with its
// delay, taking damage, dying once with its rewards and debris, and its HP bar.
#include <cmath>

#include "battle_fixture.h"
#include "enemies/e_hp.h"

namespace {

using EnemyTest = BattleFixture;

struct StatsCase {
    int level;
    float hp_level, dam_level;
    int maxLife, exp, money, damage;
};
class EnemyStats : public BattleFixture, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(EnemyStats, ComeFromTheMissionsTablesTimesItsMultipliers) {
    const StatsCase& c = GetParam();
    StartWith({{30, c.hp_level, c.dam_level}}, {.stopLineX = 200}, c.level);
    const E_Base& e = *Enemies()[0];
    EXPECT_EQ(e.maxLife, c.maxLife);
    EXPECT_EQ(e.curLife, c.maxLife);
    EXPECT_EQ(e.exp, c.exp);
    EXPECT_EQ(e.money, c.money);
    EXPECT_EQ(e.damage, c.damage);
    EXPECT_EQ(gm().max_enemies, 1);
    EXPECT_FALSE(e.animationGun->enabled) << "the first attack switches the animator on";
}
INSTANTIATE_TEST_SUITE_P(Missions, EnemyStats,
                         ::testing::Values(StatsCase{5, 1.5f, 1, 300, 630, 13, 50},
                                           StatsCase{0, 1, 1, 10, 14, 0, 0}));

TEST_F(EnemyTest, WakesWhenLessThanTwelveRightOfTheCameraWithinASecond) {
    // No hero: the camera stays at 0.
    StartWith({{12}, {11.99f}, {-3}, {40}}, {.stopLineX = 200}, 1, false);
    const auto e = Enemies();
    EXPECT_FALSE(e[0]->isActive) << "exactly 12";
    EXPECT_TRUE(e[1]->isActive) << "its first check is at once";
    EXPECT_TRUE(e[2]->isActive) << "left of the camera";
    ASSERT_EQ(gm().enemiesArr.size(), 2u);
    EXPECT_EQ(gm().enemiesArr[0].get(), e[1]);
    EXPECT_TRUE(gm().isChange);

    gm().camPosX = 28.05f;  // the last one is now 11.95 away
    game.Frames(10);
    EXPECT_FALSE(e[3]->isActive) << "checks come once a second";
    Seconds(1);
    EXPECT_TRUE(e[3]->isActive);
    EXPECT_EQ(gm().max_enemies, 4);
}

TEST_F(EnemyTest, AttacksAfterASecondThenEveryDelayPlusATenthToAHalf) {
    StartWith({{9, 50, 1, 2}}, {.stopLineX = 200});
    E_Base& e = *Enemies()[0];
    const float woke = e.timer - 1;
    std::vector<float> hits;
    int hp = hero().cur_hp;
    for (int i = 0; i < 60 * 9 && hits.size() < 4; ++i) {
        game.Frames(1);
        if (hero().cur_hp != hp) {
            hits.push_back(game.now());
            EXPECT_EQ(hp - hero().cur_hp, e.damage);
            hp = hero().cur_hp;
        }
    }
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_GE(hits[0] - woke, 1.0f);
    EXPECT_LT(hits[0] - woke, 1.1f);
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GE(hits[i] - hits[i - 1], 2.1f - 0.02f);
        EXPECT_LE(hits[i] - hits[i - 1], 2.5f + 0.02f);
    }
    EXPECT_TRUE(e.animationGun->enabled);
    EXPECT_EQ(e.animationGun->state(), "EnemyGun");
    EXPECT_EQ(LastSound(), Clip(5));
}

TEST_F(EnemyTest, TheBodyPointsAtWhereTheHeroIsAimedAt) {
    StartWith({{9, 1, 0}}, {.stopLineX = 200});
    E_Base& e = *Enemies()[0];
    for (const fm::Vec3 aim : {fm::Vec3{2, -2.36f, -5}, fm::Vec3{2, 3, -5}, fm::Vec3{20, -1.86f, -5}}) {
        gm().playerPos = aim;
        e.Aiming();
        // A body drawn facing left points along its own -x.
        const fm::Vec3 dir = e.bodyAim->WorldRotation() * fm::Vec3{-1, 0, 0};
        const fm::Vec3 want = aim - e.object().position();
        const float len = std::hypot(want.x, want.y);
        EXPECT_NEAR(dir.x, want.x / len, 1e-4);
        EXPECT_NEAR(dir.y, want.y / len, 1e-4);
    }
}

TEST_F(EnemyTest, TwoOverkillHitsInOneFrameShowBothInFullAndPayOnce) {
    StartWith({{30, 1, 0}}, {.stopLineX = 200}, 1, false);
    E_Base& e = *Enemies()[0];
    e.Damage(10);
    EXPECT_EQ(e.curLife, e.maxLife) << "asleep, it takes nothing";
    EXPECT_EQ(InUse(pool().damageArr), 0);

    gm().camPosX = 25;
    Seconds(1);
    ASSERT_TRUE(e.isActive);
    gm().isPlay = false;  // damage still lands while the battle stands; death waits for it
    e.Damage(e.maxLife + 7);
    e.DamGun(e.maxLife + 9);
    EXPECT_EQ(e.curLife, 0);
    EXPECT_EQ(e.hp->lineTrns->localScale().x, 0);
    // Both hits in full, beyond the hit points left: in one number, since they landed together.
    EXPECT_EQ(InUse(pool().damageArr), 1);
    std::vector<std::string> numbers;
    for (auto& o : pool().damageArr)
        if (o->activeSelf()) numbers.push_back(o->GetComponent<PopDamage>()->txt->text);
    EXPECT_EQ(numbers, (std::vector<std::string>{"-" + std::to_string(2 * e.maxLife + 16)}));
    game.Frames(3);
    EXPECT_EQ(gm().cur_enemies, 0);

    gm().isPlay = true;
    const int money = gm().cur_money, exp = gm().freeExp;
    const int reward = e.money, gain = e.exp;  // read now: the enemy may be gone once it has paid
    game.Frames(1);
    EXPECT_EQ(gm().cur_enemies, 1);
    EXPECT_EQ(gm().cur_money, money + reward);
    EXPECT_EQ(gm().freeExp, exp + gain);
    EXPECT_TRUE(gm().enemiesArr.empty());
    EXPECT_TRUE(gm().isChange);
    EXPECT_EQ(InUse(pool().bonesArr), 4);
    EXPECT_EQ(InUse(pool().moneyArr), 3);
    EXPECT_EQ(InUse(pool().scullArr), 1);
    const std::string cry = LastSound();
    EXPECT_TRUE(cry == Clip(8) || cry == Clip(9)) << cry;
    game.Frames(1);
    EXPECT_TRUE(Enemies().empty()) << "it is gone at the end of the frame";
    EXPECT_EQ(gm().cur_enemies, 1);
}

TEST_F(EnemyTest, MissionZeroEnemiesHurtNobodyAndPayOnlyExperience) {
    StartWith({{8, 1, 1, 0.5f}}, {.stopLineX = 200}, 0);
    const int hp = hero().cur_hp;
    ASSERT_TRUE(game.RunUntil([&] { return gm().cur_enemies == 1; }, 600));
    EXPECT_EQ(hero().cur_hp, hp - 0) << "a hit of 0 still lands, costing nothing";
    EXPECT_EQ(gm().cur_money, 0);
    EXPECT_EQ(gm().freeExp, 14);
}

TEST_F(EnemyTest, AnEnemyNeverReachedCountsOnlyInTheTotal) {
    StartWith({{8}, {150}}, {.stopLineX = 20}, 0);
    ASSERT_TRUE(game.RunUntil([&] { return gm().isStageComplete; }, 1500));
    EXPECT_EQ(gm().max_enemies, 2);
    EXPECT_EQ(gm().cur_enemies, 1);
    EXPECT_FALSE(Enemies()[0]->isActive);
}

TEST_F(EnemyTest, FreeRunsOnceAndStillDestroysAnEnemyThatWasNeverListed) {
    StartWith({{100}}, {.stopLineX = 200}, 1, false);
    E_Base& e = *Enemies()[0];
    gm().isChange = false;
    e.Free();
    e.Free();
    EXPECT_TRUE(e.isFree);
    EXPECT_FALSE(gm().isChange);
    game.Frames(1);
    EXPECT_TRUE(Enemies().empty());
}

TEST(EnemyHp, TheFillScalesAboutItsLeftEnd) {
    fm::HeadlessBackend backend;
    fm::PreferencesStore store;
    fm::Engine engine(backend, store);
    fm::SceneObject& bar = engine.CreateObject("hp");
    fm::SceneObject& fill = engine.CreateObject("fill", &bar);
    fill.SetLocalScale({1, 2, 1});
    E_Hp& hp = bar.AddComponent<E_Hp>();
    hp.lineTrns = fill;
    hp.ScaleUpdate(0);
    EXPECT_EQ(fill.localScale().x, 0);
    EXPECT_EQ(fill.localScale().y, 1) << "the bar's own y scale";
    hp.ScaleUpdate(0.25f);
    EXPECT_EQ(fill.localScale().x, 0.25f);
    hp.ScaleUpdate(1);
    EXPECT_EQ(fill.localScale().x, 1);
    EXPECT_EQ(hp.scale.x, 1);
}

}  // namespace
