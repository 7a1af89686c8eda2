// The hero: walking and braking, the target he picks, his rate of fire, his dress and combat values
// from the upgrades, his armour, falling and the two ways a mission ends on his side.
#include <cmath>

#include "battle_fixture.h"

namespace {

using PlayerTest = BattleFixture;

// The timer holds the moment from which the next shot is allowed and moves on with each shot, so 0
// after two seconds means none was fired.
TEST_F(PlayerTest, WithNoActiveEnemyHeWalksAtFullSpeedAimsAheadAndNeverFires) {
    StartWith({}, {.stopLineX = 200});
    // The body is tilted first so that the 0 checked below shows he levels it himself, not that it
    // was left untouched.
    hero().body->SetEulerAngles({0, 0, 30});
    Seconds(2);
    EXPECT_FLOAT_EQ(hero().curSpeed, 0.08f);
    EXPECT_TRUE(hero().isRun);
    EXPECT_TRUE(hero().legRun->activeSelf());
    EXPECT_FALSE(hero().legStop->activeSelf());
    EXPECT_FLOAT_EQ(hero().object().position().y, -1.86f);
    EXPECT_FLOAT_EQ(hero().object().position().z, -5);
    EXPECT_EQ(hero().body->eulerAngles().z, 0);
    EXPECT_FALSE(hero().target);
    EXPECT_EQ(hero().timer, 0) << "he never fired";
}

// OnStep is called directly, so no frame adds steps of its own. An even gain over sixteen steps is
// 0.005 each: 0.075 after fifteen, 0.08 after the sixteenth. The seventeenth shows that speed
// stops at its maximum.
TEST_F(PlayerTest, FromStandingHeReachesFullSpeedInSixteenSteps) {
    StartWith({}, {.stopLineX = 200});
    Player& p = hero();
    p.curSpeed = 0;
    std::vector<float> speeds;
    for (int i = 0; i < 17; ++i) {
        p.OnStep();
        speeds.push_back(p.curSpeed);
    }
    EXPECT_NEAR(speeds[15], 0.08f, 1e-6);
    EXPECT_LT(speeds[14], 0.08f);
    EXPECT_FLOAT_EQ(speeds[16], 0.08f);
}

// Where the enemy stands from the hero, and whether a single step must slow him.
struct NearCase {
    const char* what;
    float ahead;  // enemy x minus hero x
    bool brakes;
};
class Braking : public BattleFixture, public ::testing::WithParamInterface<NearCase> {};

// One braking step takes 0.02 off, from 0.08 to 0.06. The two cases at 6.9 and 7.1 close in on the
// limit of 7 from either side.
TEST_P(Braking, AnActiveEnemyCloserThanSevenAheadOrAnywhereBehindStopsHim) {
    StartWith({{GetParam().ahead, 100}}, {.stopLineX = 200});
    Seconds(1.2f);  // the enemy has woken (it lies within 12 of the camera)
    ASSERT_TRUE(Enemies()[0]->isActive);
    // Hold the hero at 0 with full speed, then let a few steps decide.
    hero().posX = 0;
    // The hero keeps his x in posX as well as in the scene object. Both are set so that the step
    // starts from one and the same place, and the enemy is then moved to its exact distance from
    // there.
    hero().object().SetPosition({0, -1.86f, -5});
    hero().curSpeed = 0.08f;
    const fm::Vec3 enemyAt{GetParam().ahead, -1.86f, -4};
    Enemies()[0]->object().SetPosition(enemyAt);
    hero().OnStep();
    if (GetParam().brakes) {
        EXPECT_FLOAT_EQ(hero().curSpeed, 0.06f) << GetParam().what;
        EXPECT_FALSE(hero().isRun);
        EXPECT_TRUE(hero().legStop->activeSelf());
    } else {
        EXPECT_FLOAT_EQ(hero().curSpeed, 0.08f) << GetParam().what;
        EXPECT_TRUE(hero().isRun);
    }
}
INSTANTIATE_TEST_SUITE_P(Enemies, Braking,
                         ::testing::Values(NearCase{"just inside", 6.9f, true},
                                           NearCase{"just outside", 7.1f, false},
                                           NearCase{"behind him", -3, true}));

// At 0.02 a step, four steps bring 0.08 down to 0, and the speed must not go below it. The life
// multiplier of 100 keeps the enemy in his way.
TEST_F(PlayerTest, HeStopsWithinFourStepsFromFullSpeed) {
    StartWith({{3, 100}}, {.stopLineX = 200});
    Seconds(0.1f);
    ASSERT_TRUE(Enemies()[0]->isActive);
    hero().curSpeed = 0.08f;
    for (int i = 0; i < 4; ++i) hero().OnStep();
    EXPECT_EQ(hero().curSpeed, 0);
}

// Enemies are listed in the order they woke, and a later one must be strictly nearer to replace
// the choice so far. With two at distance 6, the first in the list is kept.
TEST_F(PlayerTest, TheTargetIsTheNearestAndOfTwoAtTheSameDistanceTheEarlierActivated) {
    StartWith({{6, 100}, {-6, 100}, {9, 100}}, {.stopLineX = 200});
    Seconds(0.2f);
    ASSERT_EQ(gm().enemiesArr.size(), 3u);
    // Hold him still at 0 so that the two at 6 either side are exactly as far.
    hero().posX = 0;
    hero().object().SetPosition({0, -1.86f, -5});
    // The flag asks for a new choice of target. OnFrame makes the choice and clears the flag, so
    // without raising it here the target would not be looked for again.
    gm().isChange = true;
    hero().OnFrame();
    EXPECT_EQ(hero().target.get(), gm().enemiesArr[0].get());
    EXPECT_FLOAT_EQ(hero().target->object().position().x, 6);
    EXPECT_FALSE(gm().isChange);

    // Moved away by 100 or more, nobody is chosen and the old target stays.
    for (E_Base* e : Enemies()) e->object().SetPosition({300, -1.86f, -4});
    // The search starts from a distance of 100, so enemies 300 away do not beat it. The list is
    // not empty, though, and the previous target is left as it was.
    gm().isChange = true;
    hero().OnFrame();
    EXPECT_EQ(hero().target.get(), gm().enemiesArr[0].get());
    // With no active enemy at all there is none.
    gm().enemiesArr.clear();
    // An empty list is a case of its own: the target is dropped and the body goes back to level.
    gm().isChange = true;
    hero().OnFrame();
    EXPECT_FALSE(hero().target);
    EXPECT_EQ(hero().body->eulerAngles().z, 0);
}

// The enemy is put 3 to the right and 3 up, which makes an angle of 45 degrees. The flag is raised
// so that the target is looked at again from its new place.
TEST_F(PlayerTest, HeTurnsHisBodyUpToATargetAbove) {
    StartWith({{5, 100}}, {.stopLineX = 200});
    Seconds(0.2f);
    E_Base& e = *Enemies()[0];
    e.object().SetPosition({hero().object().position().x + 3, -1.86f + 3, -4});
    gm().isChange = true;
    game.Frames(1);
    EXPECT_NEAR(hero().mangle, 45, 1.5f);
    EXPECT_NEAR(hero().body->localEulerAngles().z, hero().mangle, 1e-3);
}

// A pistol level with the seconds between shots and the clip number that go with it.
struct RateCase {
    int gunLevel;
    float delay;
    int sound;
};
class RateOfFire : public BattleFixture, public ::testing::WithParamInterface<RateCase> {};

// Two separate upgrades meet here: upgradeArr[0] sets rate and sound, ammoArr[0] sets damage. Both
// are written before the start, since the hero works out his values when the battle is built.
TEST_P(RateOfFire, HeFiresAtThePistolsRateWithItsSoundAndDamage) {
    gm().upgradeArr[0] = GetParam().gunLevel;
    gm().ammoArr[0] = 2;
    // The life multiplier of 1000 lets the enemy outlast every shot counted here.
    StartWith({{5, 1000}}, {.stopLineX = 200});
    EXPECT_FLOAT_EQ(hero().delay, GetParam().delay);
    EXPECT_EQ(hero().gun_sound, GetParam().sound);
    EXPECT_EQ(hero().dam_gun, gm().gun_damage[2]);
    E_Base& e = *Enemies()[0];
    ASSERT_TRUE(game.RunUntil([&] { return e.curLife < e.maxLife; }, 200));
    EXPECT_EQ(LastSound(), Clip(GetParam().sound));
    EXPECT_EQ(e.maxLife - e.curLife, hero().dam_gun);
    EXPECT_FLOAT_EQ(hero().width, 0.5f);
    EXPECT_EQ(hero().animationGun->state(), "ShotGun");
    const int life = e.curLife;
    // The extra 0.01 rounds up to one more frame, for example 241 instead of 240 at a delay of 1.
    // That keeps the fourth shot inside the time, while a fifth is still almost a whole delay
    // away.
    Seconds(4 * GetParam().delay + 0.01f);
    EXPECT_EQ((life - e.curLife) / hero().dam_gun, 4);
}
INSTANTIATE_TEST_SUITE_P(PistolLevels, RateOfFire,
                         ::testing::Values(RateCase{0, 1.0f, 4}, RateCase{1, 0.75f, 5},
                                           RateCase{3, 0.5f, 7}));

// The end point is in the line's own space, so its x is a length along the barrel and its y stays
// near 0 wherever the target stands. OnStep narrows the line from the 0.5 it gets with a shot, and
// it must stop at 0.
TEST_F(PlayerTest, AShotDrawsAFlashLineOneUnitShortOfTheTargetThatFadesInSevenSteps) {
    StartWith({{5, 1000}}, {.stopLineX = 200});
    E_Base& e = *Enemies()[0];
    ASSERT_TRUE(game.RunUntil([&] { return e.curLife < e.maxLife; }, 200));
    const float d = fm::Distance(hero().object().position().XY(), e.object().position().XY());
    const fm::Vec3 end = hero().lineGun->GetPosition(1);
    EXPECT_NEAR(end.x, d - 1, 0.1f);
    EXPECT_LE(std::fabs(end.y), 0.5f);
    for (int i = 0; i < 7; ++i) hero().OnStep();
    EXPECT_EQ(hero().width, 0);
    EXPECT_EQ(hero().lineGun->startWidth, 0);
    EXPECT_EQ(hero().lineGun->endWidth, 0);
}

// The upgrade level of each of the seven slots, -1 meaning locked, with the pictures they lead to
// and whether the back piece is shown.
struct DressCase {
    int up[7];
    const char* head;
    const char* body;
    bool back;
};
class Dress : public BattleFixture, public ::testing::WithParamInterface<DressCase> {};

// The upgrades are written before the battle starts, because the hero dresses and reads his tables
// while it is built.
TEST_P(Dress, UpgradesChooseHisPartsAndValues) {
    for (int i = 0; i < 7; ++i) gm().upgradeArr[static_cast<size_t>(i)] = GetParam().up[i];
    StartWith({}, {.stopLineX = 200});
    const Player& p = hero();
    // A missing renderer or sprite gives an empty path, so the comparison fails with a message
    // instead of crashing.
    auto path = [](const fm::Ref<fm::SpriteRenderer>& r) {
        return r && r->sprite ? r->sprite->path : std::string{};
    };
    // The pictures are compared only where they can be loaded; the values below are checked in
    // either case.
    if (fm::Resources::LoadSprite(GetParam().head)) {
        EXPECT_EQ(path(p.head_1), GetParam().head);
        EXPECT_EQ(path(p.head_2), GetParam().head);
        EXPECT_EQ(path(p.body_1), GetParam().body);
        EXPECT_EQ(path(p.body_2), GetParam().body);
    }
    EXPECT_EQ(p.back->object().activeSelf(), GetParam().back);
    // A locked slot (-1) keeps 0 damage and no protection.
    auto level = [&](int slot) { return GetParam().up[slot]; };
    auto of = [&](const std::vector<int>& table, int slot) {
        return level(slot) < 0 ? 0 : table[level(slot)];
    };
    EXPECT_EQ(p.dam_machine, of(gm().machine_damage, 1));
    EXPECT_EQ(p.dam_knife, of(gm().knife_damage, 2));
    EXPECT_EQ(p.dam_dog, of(gm().dog_damage, 3));
    EXPECT_EQ(p.dam_grenade, of(gm().grenade_damage, 4));
    // The armour factor is the share of damage let through: 1 without armour, otherwise 1 minus
    // the protection of that level.
    EXPECT_FLOAT_EQ(p.armor_bullet, level(5) < 0 ? 1 : 1 - gm().bullet_protection[level(5)]);
    EXPECT_FLOAT_EQ(p.armor_explosion, level(6) < 0 ? 1 : 1 - gm().explosion_protection[level(6)]);
    // Life has its own level in ammoArr[1] and does not depend on the seven slots.
    EXPECT_EQ(p.max_hp, gm().hp[static_cast<size_t>(gm().ammoArr[1])]);
    EXPECT_EQ(p.cur_hp, p.max_hp);
    EXPECT_TRUE(p.bodyGun->activeSelf());
    EXPECT_FALSE(p.bodyMachine->activeSelf());
}
INSTANTIATE_TEST_SUITE_P(
    Upgrades, Dress,
    ::testing::Values(
        DressCase{{0, -1, 0, -1, -1, -1, -1}, "Player/Heads/Head_0", "Player/Bodies/Body_0", false},
        DressCase{{3, 2, 1, 0, 3, 3, 1}, "Player/Heads/Head_4", "Player/Bodies/Body_2", true}));

TEST_F(PlayerTest, ArmourLetsThroughWhatItsLevelAllowsAndAZeroHitStillShowsANumber) {
    gm().upgradeArr[5] = 3;  // light armour at level 3
    StartWith({}, {.stopLineX = 200});
    EXPECT_FLOAT_EQ(hero().armor_bullet, 1 - gm().bullet_protection[3]);
    const int hp = hero().cur_hp;
    hero().DamGun(100);
    EXPECT_EQ(hp - hero().cur_hp, static_cast<int>(hero().armor_bullet * 100.0f));
    Seconds(0.4f);  // a hit sooner would add to the number of the first
    const int shown = InUse(pool().heroArr);
    hero().DamGun(1);
    EXPECT_EQ(hp - hero().cur_hp, static_cast<int>(hero().armor_bullet * 100.0f))
        << "a hit of 1 costs nothing";
    EXPECT_EQ(InUse(pool().heroArr), shown) << "its number takes the place of the first";
    bool zero = false;
    for (auto& o : pool().heroArr)
        if (o->activeSelf() && o->GetComponent<PopDamage>()->txt->text == "-0") zero = true;
    EXPECT_TRUE(zero);
    hero().DamExplosion(50);  // no heavy armour: all of it
    EXPECT_EQ(hp - hero().cur_hp, static_cast<int>(hero().armor_bullet * 100.0f) + 50);
    EXPECT_NEAR(hero().lineHp->localScale().x, static_cast<float>(hero().cur_hp) / hero().max_hp, 1e-6);
}

TEST_F(PlayerTest, FallenInMachineGunModeHeStopsItRunsOffLeftAndTheReportOpensLost) {
    gm().upgradeArr[1] = 0;
    StartWith({{5, 1000}}, {.stopLineX = 200});
    Seconds(0.1f);
    gm().isMachine = true;
    hero().Init_Machine();
    EXPECT_FLOAT_EQ(hero().delay, 0.1f);
    EXPECT_TRUE(hero().bodyMachine->activeSelf());
    const int ammo = gm().num_ammo;
    Seconds(0.5f);  // the enemy's first shot comes later
    EXPECT_LT(gm().num_ammo, ammo);
    EXPECT_EQ(LastSound(), Clip(14));

    hero().Damage(hero().cur_hp + 50);
    EXPECT_EQ(hero().cur_hp, 0);
    EXPECT_EQ(hero().lineHp->localScale().x, 0);
    EXPECT_FALSE(hero().isAlive);
    EXPECT_EQ(LastSound(), Clip(13));
    EXPECT_TRUE(hero().bodyGun->activeSelf());
    EXPECT_FALSE(hero().bodyMachine->activeSelf());
    EXPECT_TRUE(gm().isMachine) << "falling leaves the mode's flag alone";
    EXPECT_TRUE(hero().legRun->activeSelf());
    EXPECT_FALSE(lm().isFollow);
    Seconds(0.4f);
    hero().Damage(5);
    bool later = false;  // a number of its own, or one in the place of the fall's over where he lies
    for (auto& o : pool().heroArr)
        if (o->activeSelf() && o->GetComponent<PopDamage>()->txt->text == "-5") later = true;
    EXPECT_TRUE(later) << "later hits still show numbers";
    EXPECT_EQ(hero().cur_hp, 0);

    const float cam = gm().camPosX, x = hero().posX;
    Seconds(0.1f);
    EXPECT_LT(hero().posX, x);
    EXPECT_EQ(gm().camPosX, cam);
    EXPECT_FALSE(Shown("report"));
    ASSERT_TRUE(game.RunUntil([&] { return Shown("report"); }, 600));
    EXPECT_LT(hero().object().position().x, cam - 12);
    EXPECT_GT(hero().object().position().x, cam - 12.1f);
    EXPECT_FALSE(gm().isStageComplete);
    EXPECT_FALSE(gm().isPlay);
}

// With the stop line at 1 his end is at 11. Passing it does not win while isPlay is false, and he
// keeps walking. The check is made each frame rather than at the crossing, so one frame after the
// battle resumes is enough.
TEST_F(PlayerTest, PastTheEndWhileTheBattleIsStoppedHeWinsOnlyOnceItRunsAgain) {
    StartWith({}, {.stopLineX = 1});
    gm().isPlay = false;
    ASSERT_TRUE(game.RunUntil([&] { return hero().posX > hero().maxDistance + 1; }, 600));
    EXPECT_FALSE(gm().isStageComplete);
    EXPECT_FALSE(Shown("report"));
    gm().isPlay = true;
    game.Frames(1);
    EXPECT_TRUE(gm().isStageComplete);
    EXPECT_FALSE(gm().isPlay);
    EXPECT_TRUE(Shown("report"));
}

// CheckFollow is a routine that waits for the hero to come far enough right, then starts the
// camera and ends.
TEST_F(PlayerTest, CheckFollowStartsTheCameraOnceHeIsFarEnoughRight) {
    StartWith({}, {.stopLineX = 200});
    // A battle starts with the camera following, so it is stopped first; otherwise the flag would
    // be true without the routine having done anything.
    lm().Stop_follow();
    hero().posX = -20;
    game.Frames(1);
    hero().StartRoutine("CheckFollow", hero().CheckFollow());
    // From -20 he walks only about one unit in this time, which leaves him far short of the limit.
    Seconds(0.2f);
    EXPECT_FALSE(lm().isFollow);
    // The camera leads by 7, so the limit is near -7, moved by the fit's offset. At an offset of
    // -0.4, for example, it would be -6.6.
    hero().posX = -7 - gm().deltaX;  // the camera fit's offset on this window
    Seconds(0.1f);
    EXPECT_TRUE(lm().isFollow);
    // The routine must end by itself once the camera follows, or it would go on running beside the
    // hero for the whole battle.
    EXPECT_EQ(game.engine.RoutinesOf(hero().object()), 0);
}

}  // namespace
