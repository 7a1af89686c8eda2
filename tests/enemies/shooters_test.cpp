// The kinds that shoot: single instant hits with each kind's own animation and sound, and the machine
// gunners' bursts of three.
#include <cmath>

#include "enemies/flyers.h"
#include "enemies/machine_gunners.h"
#include "kinds_fixture.h"
#include "platform/render.h"

namespace {

using ShooterTest = KindsFixture;

struct ShotCase {
    const char* kind;
    const char* state;  // the animator state of its attack
    int sound;          // the sound id of its attack
};
class SingleShots : public KindsFixture, public ::testing::WithParamInterface<ShotCase> {};

// Every kind that keeps the single instant hit, once it fights: the hero loses the enemy's whole
// damage at once, the kind's state plays and its sound sounds; the next shot waits delay + 0.1..0.5.
TEST_P(SingleShots, HitTheHeroOnceAShotWithTheirOwnStateAndSound) {
    const ShotCase& c = GetParam();
    StartKinds({std::string(R"({"kind": ")") + c.kind + R"(", "x": 9, "hp_level": 100, "delay": 2})"}, true,
               5);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    const int first = NextHit(60 * 5);
    ASSERT_TRUE(e->isActive) << c.kind;
    EXPECT_EQ(first, e->damage);
    EXPECT_EQ(e->damage, 50);
    EXPECT_TRUE(e->animationGun->enabled);
    EXPECT_EQ(e->animationGun->state(), c.state);
    EXPECT_EQ(LastSound(), Clip(c.sound));
    const float at = game.now();
    EXPECT_EQ(NextHit(60 * 4), 50);
    EXPECT_GE(game.now() - at, 2.1f - 0.02f);
    EXPECT_LE(game.now() - at, 2.5f + 0.02f);
}
INSTANTIATE_TEST_SUITE_P(Kinds, SingleShots,
                         ::testing::Values(ShotCase{"E_Base", "EnemyGun", 5}, ShotCase{"En_1", "EnemyGun", 6},
                                           ShotCase{"Enemy3_rifle", "Rifle", 11},
                                           ShotCase{"Enemy5_molotov", "Molotov", 5},
                                           ShotCase{"Enemy4_window", "EnemyGun", 7},
                                           ShotCase{"En9", "EnemyGun", 5}, ShotCase{"En_15", "EnemyGun", 20},
                                           ShotCase{"En_16", "EnemyGun", 5},
                                           ShotCase{"En_22", "EnemyGun", 5}),
                         [](const auto& p) { return std::string(p.param.kind); });

struct BurstCase {
    const char* kind;
    const char* state;
    int sound;
    const char* more = "";  // further fields of the entry
};
class Bursts : public KindsFixture, public ::testing::WithParamInterface<BurstCase> {};

// Three hits of a third of the damage, 0.2 s apart, one sound for the burst; the next burst comes
// delay + 0.1..1.0 s after the third shot.
TEST_P(Bursts, AreThreeThirdsOfTheDamageWithOneSound) {
    const BurstCase& c = GetParam();
    StartKinds(
        {std::string(R"({"kind": ")") + c.kind + R"(", "x": 9, "hp_level": 100, "delay": 2)" + c.more + "}"},
        true, 5);
    auto* e = dynamic_cast<En_Machingun*>(First());
    ASSERT_NE(e, nullptr);
    std::vector<int> hits;
    std::vector<float> times;
    int sounds = 0;
    for (int i = 0; i < 60 * 8 && hits.size() < 4; ++i) {
        const int hp = hero().cur_hp;
        const bool wasSound = e->isSound;
        game.Frames(1);
        if (hero().cur_hp != hp) {
            hits.push_back(hp - hero().cur_hp);
            times.push_back(game.now());
            if (!wasSound) {
                ++sounds;
                EXPECT_EQ(LastSound(), Clip(c.sound)) << "at the first shot";
            }
            EXPECT_EQ(e->animationGun->state(), c.state);
        }
    }
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits, (std::vector<int>{16, 16, 16, 16})) << "50 / 3, truncated";
    EXPECT_NEAR(times[1] - times[0], 0.2f, 0.02f);
    EXPECT_NEAR(times[2] - times[1], 0.2f, 0.02f);
    EXPECT_GE(times[3] - times[2], 2.1f - 0.02f);
    EXPECT_LE(times[3] - times[2], 3.0f + 0.02f);
    EXPECT_EQ(sounds, 2) << "one for each burst";
    EXPECT_EQ(e->numAttack, 2);
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, Bursts,
    ::testing::Values(BurstCase{"En_Machingun", "EMachineGun", 5}, BurstCase{"En_20", "EMachineGun", 19},
                      BurstCase{"En_33", "EMachineGun", 18}, BurstCase{"En_28", "EMachineGun", 20},
                      BurstCase{"En_31", "EMachineGun", 5},
                      BurstCase{"Boss", "Boss", 5,
                                R"(, "points": [[9, 1], [9, 1], [9, 1], [9, 1], [9, 1]])"}),
    [](const auto& p) { return std::string(p.param.kind); });

TEST_F(ShooterTest, ABurstInTheTutorialHitsForNothing) {
    StartKinds({R"({"kind": "En_20", "x": 9, "hp_level": 100, "delay": 1})"}, true, 0);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    const int hp = hero().cur_hp;
    ASSERT_TRUE(game.RunUntil([&] { return dynamic_cast<En_20*>(e)->numAttack < 3; }, 300));
    EXPECT_EQ(e->damage, 0);
    EXPECT_EQ(hero().cur_hp, hp);
}

// A hit shows on the figure: its pictures flush red for a tenth of a second; its gun's flash keeps its
// own colour.
TEST_F(ShooterTest, AHitMakesTheFigureFlinch) {
    StartKinds({R"({"kind": "En_20", "x": 9, "hp_level": 100})"}, false, 5);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    auto colour = [&](const char* part) {
        return PartOf(*e, part)->GetComponent<fm::SpriteRenderer>()->color;
    };
    game.Frames(2);
    EXPECT_EQ(colour("bodyAim/upperBody"), fm::Color::White());
    e->Damage(10);
    game.Frames(1);
    EXPECT_LT(colour("bodyAim/upperBody").g, 1.0f);
    EXPECT_LT(colour("legs").g, 1.0f);
    EXPECT_EQ(colour("bodyAim/flash").g, 1.0f);
    EXPECT_EQ(colour("hp/fill").g, 1.0f) << "the bar keeps its colour";
    Seconds(0.2f);
    EXPECT_EQ(colour("bodyAim/upperBody"), fm::Color::White());
}

// Whoever hits the hero is seen doing it: a gun's shot as a tracer from its muzzle running to him, the
// bottle man's as the bottle flying onto him.
class ShotsSeen : public KindsFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShotsSeen, EveryShotThatHitsTheHeroIsDrawnRunningToHim) {
    const std::string kind = GetParam();
    const std::string y = kind == "En_22" ? R"(, "y": 1.5)" : "";
    StartKinds({R"({"kind": ")" + kind + R"(", "x": 9, "hp_level": 100, "delay": 2)" + y + "}"}, true, 5);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    ASSERT_GT(NextHit(60 * 5), 0);
    const fm::Vec2 hero = gm().playerPos.XY();
    bool seen = false, reached = false;
    for (int f = 0; f < 30 && !reached; ++f) {
        if (kind == "Enemy5_molotov") {
            const fm::SceneObject& bottle = *e->object().Find("lob");
            seen = seen || bottle.activeSelf();
            reached = seen && e->object().Find("lobBurst")->activeSelf() &&
                      Distance(e->object().Find("lobBurst")->position().XY(), hero) < 0.3f;
        } else {
            const auto& line = *e->object().Find("tracer")->GetComponent<fm::LineRenderer>();
            seen = seen || line.endWidth > 0;
            reached = line.endWidth > 0 && Distance(line.GetPosition(1).XY(), hero) < 0.05f;
        }
        game.Frames(1);
    }
    EXPECT_TRUE(seen) << kind << ": nothing drawn";
    EXPECT_TRUE(reached) << kind << ": what is drawn never reaches the hero";
}
INSTANTIATE_TEST_SUITE_P(Kinds, ShotsSeen,
                         ::testing::Values("E_Base", "En_1", "Enemy3_rifle", "Enemy5_molotov", "En_Machingun",
                                           "Enemy4_window", "En_22", "En_31"));

}  // namespace
