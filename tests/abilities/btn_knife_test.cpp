// The knife button: how many knives a mission carries (the first mission's never run out), the line and
// mark that follow the finger, the throw on release (or none below the ground line), and the knife that
// flies straight, spinning, harmless until it is within half a unit of the target, then hits the first
// enemy or switch box it touches and is gone, or goes 2 s after the throw (stuck in the ground if it met
// it).
#include <cmath>
#include <numbers>

#include "content/ability_buttons.h"
#include "content/enemy_rigs.h"
#include "content/hazard_rigs.h"
#include "core/state_dump.h"
#include "enemies/hazards.h"
#include "throws_fixture.h"

namespace {

using KnifeTest = ThrowsFixture;
constexpr const char* kButton = "BtnKnife.InitTrace";

struct CountCase {
    const char* name;
    int mission, upgrade, equipment;
    bool available;
    int num;
    const char* picture;
    const char* count;  // empty: hidden
};
class KnifeCounts : public KnifeTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(KnifeCounts, TheMissionCarriesEquipmentLevelPlusOneAndTheFirstNinetyNine) {
    const CountCase& c = GetParam();
    StartThrows({.knife = c.upgrade, .knives = c.equipment}, {}, c.mission);
    EXPECT_EQ(knives().isAvaliable, c.available);
    if (c.available) {
        EXPECT_EQ(knives().num, c.num);
    }
    EXPECT_EQ(Picture(kButton), c.picture);
    EXPECT_EQ(Count(kButton), c.count);
    EXPECT_FALSE(Shown("TraectoryKnife"));
}
INSTANTIATE_TEST_SUITE_P(
    Levels, KnifeCounts,
    ::testing::Values(CountCase{"after_a_reset", 1, 0, 3, true, 4, "Icons/Icon_2_0", "4"},
                      CountCase{"level_0_one", 5, 2, 0, true, 1, "Icons/Icon_2_2", "1"},
                      CountCase{"tutorial_mission", 0, 0, 7, true, 99, "Icons/Icon_2_0", "99"},
                      CountCase{"not_bought", 1, -1, 3, false, 0, "Icons/Icon_8_0", ""}),
    [](const ::testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

TEST_F(KnifeTest, TheLineRunsFromTheHeroToTheFingerWithTheMarkOnIt) {
    StartThrows({});
    const int sounds = SoundsStarted();
    Aim(kButton, {9, 1});
    EXPECT_TRUE(knives().isTrace);
    EXPECT_EQ(SoundsStarted(), sounds) << "aiming the knife is silent";
    ASSERT_TRUE(Shown("TraectoryKnife"));
    const auto& line = *Script<TraectoryKnife>("TraectoryKnife");
    ASSERT_EQ(line.lineRenderer->positionCount(), 2);
    EXPECT_EQ(line.lineRenderer->GetPosition(0), (fm::Vec3{0, hero().object().position().y, 0}));
    EXPECT_NEAR(line.lineRenderer->GetPosition(1).x, 9, 1e-3f);
    EXPECT_NEAR(line.lineRenderer->GetPosition(1).y, 1, 1e-3f);
    EXPECT_EQ(line.shadow->positions(), line.lineRenderer->positions());
    EXPECT_NEAR(line.aim->position().x, 9, 1e-3f);
    EXPECT_NEAR(line.aim->position().y, 1, 1e-3f);
    EXPECT_LT(line.aim->position().z, hero().object().position().z) << "drawn in front of the figures";
}

// The knife armed only near the target: an enemy short of it is passed, one at it or beyond it is hit
// with the knife's damage and the knife is spent.
struct HitCase {
    const char* name;
    float enemyX, targetX;
    bool hit;
};
class KnifeHits : public KnifeTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(KnifeHits, OnlyWhatItMeetsFromHalfAUnitBeforeTheTargetOnIsHit) {
    const HitCase& c = GetParam();
    E_Base* foe = nullptr;
    StartThrows({.knife = 1}, [&](LevelManager&) { foe = &Foe(c.enemyX); });
    hero().timer = 1e9f;
    const int life = foe->curLife;
    const float y = kFoeY;
    Throw(kButton, {c.targetX, y});
    EXPECT_EQ(LastSound(), Clip(Sound::KnifeThrow));
    EXPECT_EQ(knives().num, 3);
    EXPECT_EQ(Count(kButton), "3");
    ASSERT_EQ(Copies("Knif"), 1);
    Seconds(2.1f);
    EXPECT_EQ(Copies("Knif"), 0) << "spent on the enemy, or gone 2 s after the throw";
    EXPECT_EQ(foe->curLife, c.hit ? life - 500 : life) << "the level-1 knife's damage";
}
INSTANTIATE_TEST_SUITE_P(Places, KnifeHits,
                         ::testing::Values(HitCase{"short_of_the_target", 6, 12, false},
                                           HitCase{"at_the_target", 10, 10, true},
                                           HitCase{"beyond_the_target", 12, 8, true}),
                         [](const ::testing::TestParamInfo<HitCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(KnifeTest, ItFliesStraightThreeTenthsAStepSpinningAndStrikesOnce) {
    E_Base* first = nullptr;
    E_Base* second = nullptr;
    StartThrows({}, [&](LevelManager&) {
        first = &Foe(8);
        second = &Foe(8.3f);
    });
    hero().timer = 1e9f;
    Throw(kButton, {8, kFoeY});
    fm::SceneObject* knife = game.engine.FindByName("Knif");
    ASSERT_NE(knife, nullptr);
    const Knif& k = *knife->GetComponent<Knif>();
    EXPECT_EQ(k.img->sprite->path, "Player/Knifes/Knife0");
    const fm::Vec3 from = knife->position();
    EXPECT_EQ(from, hero().object().position());
    game.Frames(1);  // 1/60 s: no step or one
    const fm::Vec3 a = knife->position();
    const float spinA = k.sprite->localEulerAngles().z;
    game.Frames(3);
    const fm::Vec3 b = knife->position();
    const float steps = Distance(a, b) / Knif::kStep;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "0.3 a step";
    EXPECT_GE(steps, 2);
    EXPECT_NEAR(k.sprite->localEulerAngles().z - spinA, -30 * std::round(steps), 1e-2f) << "clockwise";
    EXPECT_NEAR((b.y - from.y) / (b.x - from.x), (kFoeY - from.y) / 8, 1e-4f) << "straight at the target";
    EXPECT_EQ(b.z, from.z);
    Seconds(1);
    EXPECT_EQ(Copies("Knif"), 0);
    const int hurt = (first->curLife < first->maxLife) + (second->curLife < second->maxLife);
    EXPECT_EQ(hurt, 1) << "the first enemy it touches, and no other";
}

TEST_F(KnifeTest, ThrownAtTheHerosOwnPlaceItStaysArmedAndGoesAfterTwoSeconds) {
    E_Base* foe = nullptr;
    StartThrows({}, [&](LevelManager&) { foe = &Foe(0.3f); });
    hero().timer = 1e9f;
    const int life = foe->curLife;
    Throw(kButton, hero().object().position().XY());
    fm::SceneObject* knife = game.engine.FindByName("Knif");
    ASSERT_NE(knife, nullptr);
    const fm::Vec3 at = knife->position();
    game.Frames(2);
    EXPECT_EQ(foe->curLife, life - 200) << "it hits what stands there";
    EXPECT_EQ(Copies("Knif"), 0);

    // With nothing there it stays put, armed, until its time is out.
    foe->curLife = 0;
    game.Frames(2);
    Throw(kButton, hero().object().position().XY());
    const fm::Ref<fm::SceneObject> second(game.engine.FindByName("Knif"));
    ASSERT_TRUE(second);
    const float thrown = game.now();
    game.Frames(10);
    EXPECT_TRUE(second->GetComponent<Knif>()->isActive);
    EXPECT_EQ(second->position(), at);
    ASSERT_TRUE(game.RunUntil([&] { return !second; }, 200));
    EXPECT_NEAR(game.now() - thrown, 2, 0.05f);
}

// Thrown down at the ground line, it meets the ground at the target and sticks there, point first, until
// 2 s after the throw.
TEST_F(KnifeTest, ThrownAtTheGroundItSticksWhereItsLineMeetsIt) {
    StartThrows({});
    const fm::Vec3 from = hero().object().position();
    Throw(kButton, {6, -2.5f});
    const fm::Ref<fm::SceneObject> knife(game.engine.FindByName("Knif"));
    ASSERT_TRUE(knife);
    const float thrown = game.now();
    Seconds(1);
    const Knif& k = *knife->GetComponent<Knif>();
    EXPECT_TRUE(k.isStuck);
    EXPECT_TRUE(k.isActive);
    EXPECT_NEAR(knife->position().x, 6, 1e-4f);
    EXPECT_FLOAT_EQ(knife->position().y, -2.5f);
    const float down = std::atan2(-2.5f - from.y, 6 - from.x) * 180 / std::numbers::pi_v<float>;
    EXPECT_NEAR(k.sprite->localEulerAngles().z, down, 1e-3f) << "its point along its flight";
    Seconds(0.5f);
    EXPECT_NEAR(knife->position().x, 6, 1e-4f) << "it stays";
    EXPECT_NEAR(k.sprite->localEulerAngles().z, down, 1e-3f) << "and spins no more";
    ASSERT_TRUE(game.RunUntil([&] { return !knife; }, 120));
    EXPECT_NEAR(game.now() - thrown, 2, 0.05f);
}

TEST_F(KnifeTest, ItSwitchesAnElectricBarrierOffThroughItsBox) {
    Electro* barrier = nullptr;
    BoxElectro* box = nullptr;
    StartThrows({}, [&](LevelManager&) {
        barrier = &fm::BuildElectro({5, -2.5f, 0});
        box = &fm::BuildSwitchBox({9, -2.5f, 0});
        box->elecro = *barrier;
    });
    const fm::Vec3 boxAt = box->object().position();
    Throw(kButton, boxAt.XY());
    Seconds(1);
    EXPECT_EQ(Copies("Knif"), 0) << "spent on the box";
    EXPECT_FALSE(barrier->isActive);
    EXPECT_FALSE(box->on->activeSelf());
    EXPECT_TRUE(box->off->activeSelf());
    hero().maxSpeed = 0.08f;
    ASSERT_TRUE(game.RunUntil([&] { return hero().posX > 7; }, 600));
    EXPECT_EQ(hero().cur_hp, hero().max_hp) << "he walks through the dead barrier";
}

struct GroundCase {
    const char* name;
    int mission;
    float y;
    int left;  // knives left after the release
};
class KnifeRelease : public KnifeTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(KnifeRelease, BelowTheGroundNothingIsThrownAndTheFirstMissionNeverCountsDown) {
    const GroundCase& c = GetParam();
    StartThrows({.knives = 3}, {}, c.mission);
    Throw(kButton, {8, c.y});
    EXPECT_FALSE(knives().isTrace);
    EXPECT_FALSE(Shown("TraectoryKnife"));
    EXPECT_EQ(knives().num, c.left);
    EXPECT_EQ(Copies("Knif"), c.y >= -2.5f ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Heights, KnifeRelease,
                         ::testing::Values(GroundCase{"on_the_line", 1, -2.5f, 3},
                                           GroundCase{"just_below", 1, -2.51f, 4},
                                           GroundCase{"tutorial_throw", 0, 0, 99}),
                         [](const ::testing::TestParamInfo<GroundCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(KnifeTest, TheLastKnifeGreysTheButton) {
    StartThrows({.knife = 3, .knives = 0});
    Throw(kButton, {8, 0});
    EXPECT_FALSE(knives().isAvaliable);
    EXPECT_EQ(Picture(kButton), "Icons/Icon_2_3_Grey");
    EXPECT_EQ(Count(kButton), "0");
    Aim(kButton, {8, 0});
    EXPECT_FALSE(knives().isTrace);
    EXPECT_FALSE(Shown("TraectoryKnife"));
}

// An enemy kind may take knives its own way: the knife goes through the enemy's DamKnife.
struct KnifeProofEnemy : E_Base {
    int knives = 0;
    void DamKnife(int n) override { knives += n; }
};

TEST_F(KnifeTest, AnEnemyTakesTheKnifeThroughItsOwnDamKnife) {
    KnifeProofEnemy* foe = nullptr;
    StartThrows({.knife = 2}, [&](LevelManager&) {
        foe = &fm::BuildEnemy<KnifeProofEnemy>("KnifeProof", {9, kFoeY, -4});
    });
    hero().timer = 1e9f;
    const int life = foe->curLife;
    Throw(kButton, {9, kFoeY});
    Seconds(1);
    EXPECT_EQ(foe->knives, 700);
    EXPECT_EQ(foe->curLife, life);
}

// --dump-state: what the buttons have left, in a battle only.
TEST_F(KnifeTest, TheStateDumpShowsWhatTheButtonsHaveLeft) {
    EXPECT_FALSE(DumpState().contains("abilities")) << "on the map";
    StartThrows({.grenade = 0, .grenades = 2, .knives = 1});
    Throw(kButton, {8, 0});
    const nlohmann::json a = DumpState()["abilities"];
    EXPECT_EQ(a["BtnKnife"], 1);
    EXPECT_EQ(a["AbilityGrenade"], 3);
    EXPECT_EQ(a["num_ammo"], gm().num_ammo);
    EXPECT_EQ(a["isMachine"], false);
    EXPECT_TRUE(DumpState()["controls"].contains(kButton)) << "where a real click aims";
}

}  // namespace
