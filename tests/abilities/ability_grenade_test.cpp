// The grenade button: how many grenades a mission carries and what the button shows, the arc and cross
// that follow the finger, the throw on release (or none below the ground line), the flight of just under
// a second and the blast that hurts the enemies in it and nothing else.
#include <algorithm>
#include <cmath>

#include "content/hazard_rigs.h"
#include "enemies/hazards.h"
#include "throws_fixture.h"

namespace {

using GrenadeTest = ThrowsFixture;
constexpr const char* kButton = "AbilityGrenade.InitTrace";

struct CountCase {
    const char* name;
    int upgrade, equipment;
    bool available;
    int num;
    const char* picture;
    const char* count;  // empty: hidden
};
class GrenadeCounts : public GrenadeTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(GrenadeCounts, TheMissionCarriesEquipmentLevelPlusOneOnceTheUpgradeIsBought) {
    const CountCase& c = GetParam();
    StartThrows({.grenade = c.upgrade, .grenades = c.equipment});
    EXPECT_EQ(grenades().isAvaliable, c.available);
    if (c.available) {
        EXPECT_EQ(grenades().num, c.num);
    }
    EXPECT_EQ(Picture(kButton), c.picture);
    EXPECT_EQ(Count(kButton), c.count);
    EXPECT_FALSE(Shown("TrajectoryGrenade")) << "the arc hides itself until aiming starts";
}
INSTANTIATE_TEST_SUITE_P(
    Levels, GrenadeCounts,
    ::testing::Values(CountCase{"not_bought", -1, 4, false, 0, "Icons/Icon_8_0", ""},
                      CountCase{"level_0_one_grenade", 0, 0, true, 1, "Icons/Icon_4_0", "1"},
                      CountCase{"level_4_five", 2, 4, true, 5, "Icons/Icon_4_2", "5"},
                      CountCase{"top_upgrade", 3, 15, true, 16, "Icons/Icon_4_3", "16"}),
    [](const ::testing::TestParamInfo<CountCase>& p) { return std::string(p.param.name); });

TEST_F(GrenadeTest, ALockedButtonNeverStartsAiming) {
    StartThrows({.grenade = -1});
    const int sounds = SoundsStarted();
    Aim(kButton, {6, 1});
    EXPECT_FALSE(grenades().isTrace);
    EXPECT_FALSE(Shown("TrajectoryGrenade"));
    Release({6, 1});
    EXPECT_EQ(Copies("Grenade"), 0);
    EXPECT_EQ(SoundsStarted(), sounds);
}

TEST_F(GrenadeTest, ThePressStartsAimingWithItsSoundAndTheArcFollowsTheFinger) {
    StartThrows({.grenades = 2});
    game.backend.PointerDown(ScreenOf(kButton));
    game.Frames(1);
    EXPECT_TRUE(grenades().isTrace);
    EXPECT_EQ(LastSound(), Clip(Sound::GrenadeAim));
    EXPECT_TRUE(Shown("TrajectoryGrenade"));
    const auto& arc = *Script<TrajectoryGrenade>("TrajectoryGrenade");
    for (fm::Vec2 at : {fm::Vec2{8, 0}, fm::Vec2{12, 2}}) {
        game.backend.PointerMove(Screen(at));
        game.Frames(1);
        EXPECT_NEAR(grenades().mouseInWorld.x, at.x, 1e-3f);
        EXPECT_NEAR(grenades().mouseInWorld.y, at.y, 1e-3f);
        EXPECT_NEAR(arc.cross->position().x, at.x, 1e-3f) << "the cross is on the target";
        EXPECT_NEAR(arc.cross->position().y, at.y, 1e-3f);
        EXPECT_FLOAT_EQ(arc.speed, at.x) << "the hero at 0";
        EXPECT_GT(arc.lineRenderer->positionCount(), 20);
    }
    const int sounds = SoundsStarted();
    game.backend.PointerDown(ScreenOf(kButton));  // a second press while aiming: nothing new
    game.Frames(1);
    EXPECT_EQ(SoundsStarted(), sounds);
    EXPECT_EQ(grenades().num, 3);
}

// The arc from the hero at (0, 0) towards the target: through a point 3 above the target halfway across,
// drawn from 0.5 right of him while above his height.
struct ArcCase {
    const char* name;
    fm::Vec2 target;
    float a, b, c;
    float lastX;  // the last point lies within one step (1/3 at 60 frames a second) short of this
};
class GrenadeArc : public GrenadeTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(GrenadeArc, ThePointsFollowTheCurveWhileItIsAboveTheThrower) {
    const ArcCase& k = GetParam();
    StartThrows({});
    auto& arc = *Script<TrajectoryGrenade>("TrajectoryGrenade");
    arc.ShowTrajectory({0, 0, -5}, {k.target.x, k.target.y, -8});
    EXPECT_NEAR(arc.a, k.a, 1e-5f);
    EXPECT_NEAR(arc.b, k.b, 1e-5f);
    EXPECT_NEAR(arc.c, k.c, 1e-5f);
    const fm::LineRenderer& line = *arc.lineRenderer;
    ASSERT_GT(line.positionCount(), 0);
    EXPECT_FLOAT_EQ(line.GetPosition(0).x, 0.5f);
    EXPECT_LE(line.positionCount(), 30);
    for (int i = 0; i < line.positionCount(); ++i) {
        const fm::Vec3 p = line.GetPosition(i);
        EXPECT_NEAR(p.y, k.a * p.x * p.x + k.b * p.x + k.c, 1e-4f);
        EXPECT_GT(p.y, 0) << "never below the thrower's height";
        EXPECT_EQ(p.z, -5);
    }
    const float last = line.GetPosition(line.positionCount() - 1).x;
    EXPECT_LT(last, k.lastX);
    EXPECT_GT(last, k.lastX - 1.0f / 3 - 1e-4f);
    EXPECT_EQ(arc.shadow->positions(), line.positions()) << "the shadow line has the same points";
    EXPECT_EQ(arc.cross->position(), (fm::Vec3{k.target.x, k.target.y, -8}));
}
INSTANTIATE_TEST_SUITE_P(
    Targets, GrenadeArc,
    ::testing::Values(
        // Symmetric: the peak 3 above both ends at x 5; the points reach the target.
        ArcCase{"level", {10, 0}, -0.12f, 1.2f, 0, 10},
        // Through (5, 1) to (10, -2): back at the thrower's height at x 7.5, before the cross.
        ArcCase{"lower", {10, -2}, -0.08f, 0.6f, 0, 7.5f},
        // Higher than him: the arc rises all the way.
        ArcCase{"higher", {6, 2}, -4 / 9.0f, 3, 0, 6}),
    [](const ::testing::TestParamInfo<ArcCase>& p) { return std::string(p.param.name); });

TEST_F(GrenadeTest, ReleasedItFliesAlongTheArcForJustUnderASecondAndBurstsAtTheTarget) {
    E_Base* near = nullptr;
    E_Base* far = nullptr;
    Box* box = nullptr;
    StartThrows({.grenade = 1, .grenades = 1}, [&](LevelManager&) {
        near = &Foe(10);
        far = &Foe(14);
        box = &fm::BuildBox({10.8f, -2.5f, 0}, 1000);
    });
    hero().timer = 1e9f;  // he holds his fire
    ASSERT_TRUE(near->isActive && far->isActive);
    const int nearLife = near->curLife, farLife = far->curLife;
    const fm::Vec2 target{10, hero().object().position().y};
    Throw(kButton, target);
    EXPECT_FALSE(grenades().isTrace);
    EXPECT_FALSE(Shown("TrajectoryGrenade"));
    EXPECT_EQ(grenades().num, 1);
    EXPECT_EQ(Count(kButton), "1");
    ASSERT_EQ(Copies("Grenade"), 1);
    const fm::Ref<fm::SceneObject> thrown(game.engine.FindByName("Grenade"));
    EXPECT_EQ(thrown->GetComponent<Grenade>()->img->sprite->path, "Player/Grenades/Grenade1");
    float top = -100, topX = 0, lastX = 0;
    std::vector<float> turned;
    int frames = 0;
    while (frames < 120) {
        game.Frames(1);
        if (!thrown) break;  // it burst in that frame
        ++frames;
        const fm::Vec3 at = thrown->position();
        EXPECT_EQ(at.z, 1);
        if (at.y > top) {
            top = at.y;
            topX = at.x;
        }
        lastX = at.x;
        turned.push_back(thrown->localEulerAngles().z);
    }
    // 0.95 s of flight: from x 0.5 to 10 at 10 units a second, a sixth of a unit a frame.
    EXPECT_EQ(frames, 57);
    EXPECT_NEAR(top, target.y + 3, 0.02f) << "3 above both ends";
    EXPECT_NEAR(topX, 5, 0.2f);
    EXPECT_GT(lastX, 10 - 10.0f / 60 - 1e-3f) << "it bursts at most a frame's travel short of the target";
    ASSERT_GE(turned.size(), 2u);
    EXPECT_NEAR(turned[0], -10, 1e-3f) << "10 degrees clockwise a frame";
    EXPECT_NEAR(turned[1], -20, 1e-3f);
    EXPECT_EQ(near->curLife, nearLife - 500) << "the level-1 grenade's damage";
    EXPECT_EQ(far->curLife, farLife) << "outside the blast";
    EXPECT_EQ(box->curLife, 1000) << "boxes are not hurt";
    EXPECT_EQ(LastSound(), Clip(Sound::HeroGrenadeExplosion));
    EXPECT_EQ(Copies("explosion"), 1);
}

TEST_F(GrenadeTest, TheBlastKillsAndTheKillPays) {
    E_Base* foe = nullptr;
    StartThrows({.grenades = 1}, [&](LevelManager&) { foe = &Foe(9, 1); });  // 120 hit points
    const fm::Ref<fm::SceneObject> enemy(foe->object());
    Throw(kButton, {9, -2});
    ASSERT_TRUE(game.RunUntil([&] { return !enemy; }, 120));
    EXPECT_EQ(gm().cur_enemies, 1);
    EXPECT_EQ(gm().cur_money, 5);
}

// The blast asks for five overlapping areas at most: a sixth enemy in it goes unhurt.
TEST_F(GrenadeTest, ABlastHurtsNoMoreThanFiveOfWhatItMeets) {
    std::vector<E_Base*> foes;
    StartThrows({.grenades = 1}, [&](LevelManager&) {
        for (int i = 0; i < 6; ++i) foes.push_back(&Foe(9.5f + 0.2f * static_cast<float>(i)));
    });
    hero().timer = 1e9f;
    Throw(kButton, {10, -1.86f});
    ASSERT_TRUE(game.RunUntil([&] { return Copies("Grenade") == 0; }, 120));
    int hurt = 0;
    for (E_Base* e : foes) hurt += e->curLife < e->maxLife ? 1 : 0;
    EXPECT_EQ(hurt, 5);
}

struct GroundCase {
    const char* name;
    float y;
    bool thrown;
};
class GrenadeGround : public GrenadeTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GrenadeGround, LetGoBelowTheGroundLineNothingIsThrown) {
    StartThrows({.grenades = 2});
    Aim(kButton, {8, GetParam().y});
    ASSERT_FLOAT_EQ(grenades().mouseInWorld.y, GetParam().y);
    Release({8, GetParam().y});
    EXPECT_FALSE(grenades().isTrace);
    EXPECT_FALSE(Shown("TrajectoryGrenade"));
    EXPECT_EQ(Copies("Grenade"), GetParam().thrown ? 1 : 0);
    EXPECT_EQ(grenades().num, GetParam().thrown ? 2 : 3);
}
INSTANTIATE_TEST_SUITE_P(Heights, GrenadeGround,
                         ::testing::Values(GroundCase{"on_the_line", -2.5f, true},
                                           GroundCase{"just_below", -2.51f, false},
                                           GroundCase{"over_the_buttons", -4.5f, false}),
                         [](const ::testing::TestParamInfo<GroundCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(GrenadeTest, TheLastGrenadeGreysTheButtonForTheRestOfTheMission) {
    StartThrows({.grenade = 2, .grenades = 0});
    Throw(kButton, {8, 0});
    EXPECT_EQ(grenades().num, 0);
    EXPECT_FALSE(grenades().isAvaliable);
    EXPECT_EQ(Picture(kButton), "Icons/Icon_4_2_Grey");
    EXPECT_EQ(Count(kButton), "0");
    game.Frames(90);  // the grenade is gone
    const int sounds = SoundsStarted();
    Throw(kButton, {8, 0});
    EXPECT_EQ(SoundsStarted(), sounds) << "no aiming sound";
    EXPECT_FALSE(Shown("TrajectoryGrenade"));
    EXPECT_EQ(Copies("Grenade"), 0);
}

// A target not more than half a unit right of the hero gives no flight: the grenade bursts at once where
// he stands, which hurts no one but an enemy at his side.
TEST_F(GrenadeTest, AThrowThatDoesNotGoForwardBurstsAtTheHerosFeet) {
    E_Base* beside = nullptr;
    StartThrows({.grenades = 1}, [&](LevelManager&) { beside = &Foe(-0.5f); });
    hero().timer = 1e9f;
    const int life = beside->curLife;
    Throw(kButton, {-2, 1});
    game.Frames(1);
    EXPECT_EQ(Copies("Grenade"), 0);
    const fm::SceneObject* fx = game.engine.FindByName("explosion");
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->position().x, 0, 1e-4f);
    EXPECT_EQ(beside->curLife, life - 300);
    EXPECT_EQ(hero().cur_hp, hero().max_hp) << "the hero's grenades never hurt him";
}

TEST_F(GrenadeTest, ABattleStoppedWhileAimingTakesTheAimingWithIt) {
    StartThrows({.grenades = 1});
    Aim(kButton, {8, 0});
    ASSERT_TRUE(grenades().isTrace);
    // The window goes to the background: the pause panel opens.
    game.backend.Focus(fm::FocusEvent::Lost);
    game.Frames(2);
    ASSERT_TRUE(Shown("pauseScreen"));
    EXPECT_FALSE(grenades().isTrace);
    EXPECT_FALSE(Shown("TrajectoryGrenade"));
    Release({0, 0});  // on the panel
    EXPECT_EQ(Copies("Grenade"), 0);
    EXPECT_EQ(grenades().num, 2);
}

}  // namespace
