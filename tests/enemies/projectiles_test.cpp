// What enemies throw: the arcs of grenades, barrels and mines and their blast, knives and rockets with
// their hit range, and the throwing parts of attack animations, on the real battlefield.
#include "enemies/projectiles.h"

#include <cmath>

#include "battle_fixture.h"
#include "content/hazard_rigs.h"
#include "enemies/hazards.h"

namespace {

struct ProjectileTest : BattleFixture {
    // The hero standing at x 0 on his line, on a long battlefield of mission `level`.
    void StartStanding(int level = 1) {
        StartWith({}, {.stopLineX = 200}, level);
        hero().maxSpeed = 0;
        hero().curSpeed = 0;
    }
    fm::Vec3 HeroAt() { return hero().object().position(); }

    template <class T>
    T& Make(const std::string& templ) {
        fm::SceneObject& o = fm::Instantiate(fm::ProjectileNamed(templ));
        T* t = o.GetComponent<T>();
        EXPECT_NE(t, nullptr) << templ;
        return *t;
    }
    fm::SceneObject* Explosion() { return game.engine.FindByName("explosion"); }
    static float Curve(const EnGrenade& g, float x) { return g.a * x * x + g.b * x + g.c; }
};

// ---- arcs

struct ArcCase {
    const char* name;
    fm::Vec3 start;
    float finishX;
    bool flies;
    float top;  // height of the curve's middle point
};
class Arcs : public ProjectileTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(Arcs, RunThroughTheStartTheTopAndTheGroundInAboutASecond) {
    const ArcCase& c = GetParam();
    StartStanding();
    EnGrenade& g = Make<EnGrenade>("Grenade");
    fm::SceneObject& o = g.object();
    const fm::Ref<fm::SceneObject> ref(o);
    g.Init(c.start, {c.finishX, -1.86f, -5}, 30);
    EXPECT_EQ(o.position(), c.start) << "placed at its start";
    EXPECT_NEAR(g.stopX, c.finishX, 0.5f + 1e-5f);
    for (float v : {g.a, g.b, g.c, g.speed, g.dx}) EXPECT_TRUE(std::isfinite(v));

    if (!c.flies) {
        game.Frames(1);
        ASSERT_NE(Explosion(), nullptr) << "it goes off on its first frame";
        EXPECT_EQ(Explosion()->position(), c.start) << "where it stands";
        game.Frames(1);
        EXPECT_FALSE(ref);
        return;
    }
    const float x0 = c.start.x, x2 = g.stopX, x1 = (x0 + x2) / 2;
    EXPECT_NEAR(Curve(g, x0), c.start.y, 1e-3f);
    EXPECT_NEAR(Curve(g, x1), c.top, 1e-3f);
    EXPECT_NEAR(Curve(g, x2), -2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(g.speed, x0 - x2);

    game.Frames(1);
    EXPECT_FLOAT_EQ(o.position().x, x0 + 0.5f) << "first drawn half a unit right of the start";
    EXPECT_LT(o.position().y, c.start.y) << "on the curve behind the thrower, below the start";
    EXPECT_EQ(o.position().z, 1);

    int frames = 1;
    while (ref && !Explosion() && frames < 200) {
        game.Frames(1);
        ++frames;
    }
    ASSERT_NE(Explosion(), nullptr);
    EXPECT_NEAR(frames / 60.0f, (x0 + 0.5f - x2) / (x0 - x2), 2.5f / 60.0f);
    // Where it was last drawn, within a frame's flight of the landing point on the ground line.
    EXPECT_NEAR(Explosion()->position().x, x2, 0.2f);
    EXPECT_NEAR(Explosion()->position().y, -2.5f, 0.6f);
}
INSTANTIATE_TEST_SUITE_P(
    Throws, Arcs,
    ::testing::Values(ArcCase{"six_to_the_left", {10, 0, 0}, 4, true, 3},
                      ArcCase{"from_below_the_ground", {10, -3, 0}, 4, true, 0.5f},  // the top from -2.5
                      ArcCase{"from_high_up", {12, 2, 0}, 3, true, 5},
                      ArcCase{"landing_on_the_start", {10, 0, 0}, 10.5f, false, 0},  // at or right of it
                      ArcCase{"landing_right_of_it", {10, 0, 0}, 16, false, 0}),
    [](const ::testing::TestParamInfo<ArcCase>& p) { return std::string(p.param.name); });

struct SpinCase {
    const char* templ;
    float perFrame;
};
class Spins : public ProjectileTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spins, EachArcTurnsItsPictureEveryFrameOfTheFlight) {
    StartStanding();
    EnGrenade& g = Make<EnGrenade>(GetParam().templ);
    g.Init({10, 0, 0}, HeroAt(), 0);
    game.Frames(3);
    EXPECT_NEAR(g.img->localEulerAngles().z, 3 * GetParam().perFrame, 1e-3f);
    EXPECT_EQ(g.object().localEulerAngles().z, 0) << "only the picture turns";
}
INSTANTIATE_TEST_SUITE_P(
    Templates, Spins, ::testing::Values(SpinCase{"Grenade", 10}, SpinCase{"Barrel", 10}, SpinCase{"Mine", 2}),
    [](const ::testing::TestParamInfo<SpinCase>& p) { return std::string(p.param.templ); });

// The blast: once for each of the hero's areas inside it, at most five areas in all.
struct BlastCase {
    int heroAreas;
    int hits;
};
class Blasts : public ProjectileTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Blasts, HurtTheHeroOnceForEachOfHisAreasInsideAtMostFive) {
    StartStanding();
    for (int i = 1; i < GetParam().heroAreas; ++i) hero().object().AddComponent<fm::BoxArea>();
    const int hp = hero().cur_hp;
    Make<EnGrenade>("Grenade").Init({6, 0, 0}, HeroAt(), 25);
    ASSERT_TRUE(game.RunUntil([&] { return Explosion() != nullptr; }, 120));
    EXPECT_EQ(hp - hero().cur_hp, 25 * GetParam().hits);
}
INSTANTIATE_TEST_SUITE_P(HeroAreas, Blasts,
                         ::testing::Values(BlastCase{1, 1}, BlastCase{2, 2}, BlastCase{6, 5}));

TEST_F(ProjectileTest, ABlastShakesTheCameraSoundsAndSparesEverythingButTheHero) {
    StartStanding();
    hero().armor_explosion = 0.5f;
    hero().timer = 1e9f;  // he holds his fire
    Box& box = fm::BuildBox({0.5f, -2.5f, 0}, 100);
    fm::PlacePlainEnemy({.at = {1, -1.58f, -4}, .hp_level = 1, .dam_level = 0, .delay = 60});
    game.Frames(2);
    E_Base& enemy = *Enemies()[0];
    ASSERT_TRUE(enemy.isActive);
    const int hp = hero().cur_hp, enemyHp = enemy.curLife;

    EnGrenade& g = Make<EnGrenade>("Barrel");
    g.Init({6, 0, 0}, HeroAt(), 41);
    EXPECT_EQ(LastSound(), Clip(12)) << "the throw";
    EXPECT_FALSE(lm().isShake);
    ASSERT_TRUE(game.RunUntil([&] { return Explosion() != nullptr; }, 120));
    EXPECT_EQ(hp - hero().cur_hp, 20) << "41 through his heavy armour, truncated";
    EXPECT_TRUE(lm().isShake);
    EXPECT_EQ(box.curLife, 100);
    EXPECT_EQ(enemy.curLife, enemyHp);
    game.Frames(1);
    EXPECT_EQ(game.engine.FindByName("EnGrenade"), nullptr) << "the barrel is gone";

    // A second blast during the shake does not start it again; the effect goes by itself.
    const float amplitude = lm().ampletuda;
    Make<EnGrenade>("Grenade").Init({9, 0, 0}, {20, 0, 0}, 41);  // goes off at once, far from him
    game.Frames(1);
    EXPECT_LT(lm().ampletuda, amplitude);
    Seconds(1);
    EXPECT_EQ(Explosion(), nullptr);
    EXPECT_EQ(hp - hero().cur_hp, 20) << "far from him, the second hurt nobody";
}

struct DropCase {
    int level;
    int power;
};
class Drops : public ProjectileTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, LobAGrenadeTwiceTheMissionsDamageFromAboveTheHand) {
    StartStanding(GetParam().level);
    fm::SceneObject& thrower = game.engine.CreateObject("thrower");
    thrower.SetPosition({8, -1, -4});
    Drop& drop = thrower.AddComponent<Drop>();
    drop.grenadePref = fm::ProjectileNamed("Grenade");
    thrower.SendOperation("DropGrenade");  // as the attack animation calls it
    EXPECT_EQ(drop.vec3, (fm::Vec3{7, 0, -4}));
    fm::SceneObject* g = game.engine.FindByName("EnGrenade");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetComponent<EnGrenade>()->power, GetParam().power);
    EXPECT_NEAR(g->GetComponent<EnGrenade>()->stopX, 0, 0.5f + 1e-5f) << "thrown at the hero";
}
INSTANTIATE_TEST_SUITE_P(Missions, Drops,
                         ::testing::Values(DropCase{1, 40}, DropCase{5, 100}, DropCase{0, 0}));

// ---- knives and rockets

struct KnifeCase {
    const char* name;
    float miss;  // how far from the hero it lands
    int level;
    int damage;
};
class Knives : public ProjectileTest, public ::testing::WithParamInterface<KnifeCase> {};

TEST_P(Knives, HitForAHundredOnlyWhenLandingLessThanAUnitAway) {
    const KnifeCase& c = GetParam();
    StartStanding(c.level);
    const int hp = hero().cur_hp;
    EnKnife& k = Make<EnKnife>("Knife");
    const fm::Vec3 start{8, 0, -4}, finish = HeroAt() + fm::Vec3{c.miss, 0, 0};
    k.Init(start, finish);
    const fm::Ref<fm::SceneObject> ref(k.object());
    Seconds(0.4f);
    // Easing in: at half its time it has come well under half its way; it spins every step.
    const float done = (start.x - k.object().position().x) / (start.x - finish.x);
    EXPECT_GT(done, 0.2f);
    EXPECT_LT(done, 0.4f);
    EXPECT_NE(k.object().localEulerAngles().z, 0);
    EXPECT_EQ(hero().cur_hp, hp);
    Seconds(0.45f);
    EXPECT_FALSE(ref) << "gone after its flight";
    EXPECT_EQ(hp - hero().cur_hp, c.damage);
    EXPECT_EQ(Explosion(), nullptr) << "a knife makes no blast";
}
INSTANTIATE_TEST_SUITE_P(Ranges, Knives,
                         ::testing::Values(KnifeCase{"just_inside", 0.99f, 1, 100},
                                           KnifeCase{"one_unit_off", 1.0f, 1, 0},
                                           KnifeCase{"in_the_tutorial", 0.5f, 0, 100}),
                         [](const ::testing::TestParamInfo<KnifeCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(ProjectileTest, AKnifeThrowerThrowsFromAboveItsHandAtTheHero) {
    StartStanding();
    fm::SceneObject& thrower = game.engine.CreateObject("thrower");
    thrower.SetPosition({6, -1.2f, -4});
    KnifeEn14& part = thrower.AddComponent<KnifeEn14>();
    part.grenadePref = fm::ProjectileNamed("Knife");
    const int hp = hero().cur_hp;
    thrower.SendOperation("DropKnife");
    EXPECT_NEAR(part.vec3.x, 5.2f, 1e-5f);
    EXPECT_NEAR(part.vec3.y, -0.4f, 1e-5f);
    EXPECT_EQ(part.vec3.z, -4);
    ASSERT_NE(game.engine.FindByName("EnKnife"), nullptr);
    Seconds(0.9f);
    EXPECT_EQ(hp - hero().cur_hp, 100);
}

struct RocketCase {
    const char* name;
    fm::Vec3 start;
};
class Rockets : public ProjectileTest, public ::testing::WithParamInterface<RocketCase> {};

TEST_P(Rockets, PointAtWhereTheyGoHitWithinAUnitAndExplodeWithoutShaking) {
    StartStanding();
    const int hp = hero().cur_hp;
    EnRocket& r = Make<EnRocket>("Rocket");
    const fm::Vec3 start = GetParam().start, finish = HeroAt();
    r.Init(start, finish);
    // Drawn pointing left: its -x axis runs to the hero's height within half a unit of his x.
    const fm::Vec3 dir = r.object().WorldRotation() * fm::Vec3{-1, 0, 0};
    const float xAtHero = start.x + dir.x * (finish.y - start.y) / dir.y;
    EXPECT_NEAR(xAtHero, finish.x, 0.5f + 1e-3f);
    EXPECT_LT(dir.x, 0);
    Seconds(0.85f);
    const int took = hp - hero().cur_hp;
    EXPECT_GE(took, 100);
    EXPECT_LE(took, 149);
    EXPECT_NE(Explosion(), nullptr);
    EXPECT_FALSE(lm().isShake);
}
INSTANTIATE_TEST_SUITE_P(Launches, Rockets,
                         ::testing::Values(RocketCase{"from_above", {9, 1, -4}},
                                           RocketCase{"from_below", {9, -2.4f, -4}}),
                         [](const ::testing::TestParamInfo<RocketCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(ProjectileTest, ARocketThatFindsTheHeroGoneStillExplodes) {
    StartStanding();
    const int hp = hero().cur_hp;
    Make<EnRocket>("Rocket").Init({9, 0, -4}, HeroAt());
    hero().posX = -3;  // he is elsewhere by the time it lands
    Seconds(0.85f);
    EXPECT_EQ(hero().cur_hp, hp);
    EXPECT_NE(Explosion(), nullptr);
}

TEST(ProjectileTemplates, EachFlightNamesItsOwn) {
    EXPECT_EQ(fm::ProjectileNames(fm::Flight::Arc), (std::vector<std::string>{"Grenade", "Barrel", "Mine"}));
    EXPECT_EQ(fm::ProjectileNames(fm::Flight::Knife), (std::vector<std::string>{"Knife"}));
    EXPECT_EQ(fm::ProjectileNames(fm::Flight::Rocket), (std::vector<std::string>{"Rocket"}));
    EXPECT_FALSE(fm::ProjectileNamed("Grenad"));
    const fm::FieldSpec f = fm::ProjectileField("minePref", fm::Flight::Arc, "Mine", "what it throws");
    EXPECT_EQ(f.choices, fm::ProjectileNames(fm::Flight::Arc));
    EXPECT_EQ(std::get<std::string>(*f.defaultValue), "Mine");
}

}  // namespace
