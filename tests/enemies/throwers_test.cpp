// Throwers: the attack plays the kind's animation and deals nothing itself; the animation's release
// lets the kind's projectile go from its own point at the hero.
#include "enemies/throwers.h"

#include <cmath>

#include "enemies/projectiles.h"
#include "kinds_fixture.h"

namespace {

using ThrowerTest = KindsFixture;

struct ThrowCase {
    const char* kind;
    const char* state;
    fm::Vec2 from;     // where the projectile starts, from the thrower's centre
    float release;     // seconds into the animation
    bool turns;        // it turns its upper body toward the hero
    const char* more;  // what else the entry needs to come out at once
};
class Throws : public KindsFixture, public ::testing::WithParamInterface<ThrowCase> {};

// The projectile of the battle, if one is flying: its object and, for an arc, its script.
fm::SceneObject* Projectile(fm::Engine& engine, EnGrenade** arc = nullptr) {
    for (fm::SceneObject* o : engine.AllObjects())
        if (o->GetComponent<EnGrenade>() || o->GetComponent<EnKnife>() || o->GetComponent<EnRocket>()) {
            if (arc) *arc = o->GetComponent<EnGrenade>();
            return o;
        }
    return nullptr;
}

TEST_P(Throws, TheAnimationLetsTheProjectileGoFromItsPointAtTheHero) {
    const ThrowCase& c = GetParam();
    StartKinds(
        {std::string(R"({"kind": ")") + c.kind + R"(", "x": 9, "hp_level": 100, "delay": 2)" + c.more + "}"},
        true, 5);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, 200));
    const int hp = hero().cur_hp;
    ASSERT_TRUE(game.RunUntil([&] { return e->animationGun->state() == c.state; }, 200)) << c.kind;
    const float attacked = game.now();
    EXPECT_EQ(hero().cur_hp, hp) << "the attack itself hits nothing";
    EXPECT_TRUE(e->animationGun->enabled);
    const float next = e->timer;
    EXPECT_GE(next - attacked, 2.1f - 0.02f);
    EXPECT_LE(next - attacked, 3.0f + 0.02f);

    EnGrenade* arc = nullptr;
    fm::SceneObject* thrown = nullptr;
    ASSERT_TRUE(game.RunUntil([&] { return (thrown = Projectile(game.engine, &arc)) != nullptr; }, 60));
    EXPECT_NEAR(game.now() - attacked, c.release, 0.02f);
    const fm::Vec3 at = e->object().position();
    EXPECT_NEAR(thrown->position().x, at.x + c.from.x, 1e-4f);
    EXPECT_NEAR(thrown->position().y, at.y + c.from.y, 1e-4f);
    if (arc) {
        EXPECT_EQ(arc->power, e->damage);
        EXPECT_NEAR(arc->stopX, hero().object().position().x, 0.5f + 1e-4f) << "aimed at where he stands";
    }

    // A body drawn facing left points along its own -x: at the hero, or straight ahead.
    const fm::Vec3 dir = e->bodyAim->WorldRotation() * fm::Vec3{-1, 0, 0};
    const fm::Vec3 to = gm().playerPos - e->object().position();
    const float len = std::hypot(to.x, to.y);
    const fm::Vec2 want = c.turns ? fm::Vec2{to.x / len, to.y / len} : fm::Vec2{-1, 0};
    EXPECT_NEAR(dir.x, want.x, 0.02f);
    EXPECT_NEAR(dir.y, want.y, 0.02f);
}
INSTANTIATE_TEST_SUITE_P(Kinds, Throws,
                         ::testing::Values(ThrowCase{"En_21", "BarrelMan", {-1.2f, 1.8f}, 0.3f, true, ""},
                                           ThrowCase{"En_29", "MineMan", {-0.9f, 0.9f}, 0.3f, false, ""},
                                           ThrowCase{"En_30", "WinGrenade", {-0.9f, 0.9f}, 0.3f, false, ""},
                                           ThrowCase{"En_32", "RocketMan", {-1.5f, 0.5f}, 0.02f, true, ""},
                                           ThrowCase{"En_14", "BigKnife", {-0.8f, 0.8f}, 0.3f, true, ""}),
                         [](const auto& p) { return std::string(p.param.kind); });

// The hidden two: En_14 behind his door (checks every second), En_30 behind shutters (every half).
TEST_F(ThrowerTest, TheKnifeManComesOutOfHisDoorAndTheGrenadierToHisWindow) {
    StartKinds({R"({"kind": "En_14", "x": 20})", R"({"kind": "En_30", "x": 40})"}, false);
    const auto e = Enemies();
    auto* knife = dynamic_cast<En_14*>(e[0]);
    auto* grenadier = dynamic_cast<En_30*>(e[1]);
    ASSERT_TRUE(knife && grenadier);
    EXPECT_FALSE(knife->legs->activeSelf() || knife->door->activeSelf() || knife->bodyAim->activeSelf());
    EXPECT_FALSE(grenadier->win->activeSelf() || grenadier->bodyAim->activeSelf());

    gm().camPosX = 17.01f;
    ASSERT_TRUE(game.RunUntil([&] { return knife->isOpen; }, 62));
    const float opened = game.now();
    EXPECT_TRUE(knife->door->activeSelf());
    EXPECT_FALSE(knife->legs->activeSelf());
    ASSERT_TRUE(game.RunUntil([&] { return knife->isActive; }, 62));
    EXPECT_NEAR(game.now() - opened, 1, 0.02f);
    EXPECT_TRUE(knife->legs->activeSelf() && knife->bodyAim->activeSelf() && ShownPart(*knife, "hp"));
    EXPECT_NEAR(knife->timer, game.now() + 1, 0.02f);

    gm().camPosX = 37.01f;
    ASSERT_TRUE(game.RunUntil([&] { return grenadier->isOpen; }, 32));
    const float shown = game.now();
    EXPECT_TRUE(grenadier->win->activeSelf());
    ASSERT_TRUE(game.RunUntil([&] { return grenadier->isActive; }, 32));
    EXPECT_NEAR(game.now() - shown, 0.5f, 0.02f);
    EXPECT_NEAR(grenadier->timer, game.now() + 1, 0.02f) << "counted from his activation";
}

TEST_F(ThrowerTest, ABarrelLandingOnTheHeroHurtsHimWithTheThrowersDamage) {
    StartKinds({R"({"kind": "En_21", "x": 6, "hp_level": 100, "delay": 3})"}, true, 5);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    const int hit = NextHit(60 * 6);
    EXPECT_EQ(hit, e->damage);
    EXPECT_EQ(hit, 50);
}

}  // namespace
