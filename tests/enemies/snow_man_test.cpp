// The snowman: a harmless target that every shot of the hero's guns chips by 3, and that bursts into
// snowballs and its head, paying nothing.
#include "enemies/snow_man.h"

#include "battle/debris.h"
#include "kinds_fixture.h"

namespace {

using SnowManTest = KindsFixture;

// A gun's own damage does not matter to the snowman, be it above 3 or below; the other kinds of
// hit go through in full.
TEST_F(SnowManTest, TakesThreeAShotButTheFullHitOfEverythingElse) {
    StartKinds({R"({"kind": "SnowMan", "x": 9, "hp_level": 2})"}, false, 5);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isActive);
    const int full = e->maxLife;
    // Together they take 3 + 3 + 40 + 25 + 12 = 83, so the snowman needs more hit points than that
    // for the sums to hold to the end.
    const std::pair<std::function<void()>, int> hits[] = {{[&] { e->DamGun(50); }, 3},
                                                          {[&] { e->DamGun(1); }, 3},
                                                          {[&] { e->DamKnife(40); }, 40},
                                                          {[&] { e->DamExplosion(25); }, 25},
                                                          {[&] { e->Damage(12); }, 12}};
    int expected = full;
    for (const auto& [hit, loss] : hits) {
        hit();
        expected -= loss;
        EXPECT_EQ(e->curLife, expected);
    }
}

TEST_F(SnowManTest, NeverHarmsTheHeroAndTheHerosPistolTakesThreeAShot) {
    StartKinds({R"({"kind": "SnowMan", "x": 9, "hp_level": 5})"}, true, 5);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    const int hp = hero().cur_hp;
    Seconds(10);
    EXPECT_EQ(hero().cur_hp, hp);
    // Whole division drops a remainder, so the equality below holds only when the loss is a
    // multiple of 3: a loss of 20 would give 6 shots and 18.
    const int shots = (e->maxLife - e->curLife) / 3;
    // Without this a hero who did not shoot would pass, as 0 equals 0 * 3.
    EXPECT_GT(shots, 5);
    EXPECT_EQ(e->maxLife - e->curLife, shots * 3);
}

TEST_F(SnowManTest, BurstsIntoSnowballsAndItsHeadPayingNothing) {
    StartKinds({R"({"kind": "SnowMan", "x": 9})"}, false, 5);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    const int money = gm().cur_money, exp = gm().freeExp;
    e->Damage(e->maxLife);
    game.Frames(1);
    // It counts as a killed enemy even though it brings no money or experience.
    EXPECT_EQ(gm().cur_enemies, 1);
    EXPECT_EQ(gm().cur_money, money);
    EXPECT_EQ(gm().freeExp, exp);
    // Its remains are its own pieces, so the pools of bones and skulls stay untouched.
    EXPECT_EQ(InUse(pool().bonesArr), 0);
    EXPECT_EQ(InUse(pool().scullArr), 0);
    std::vector<GravityObject*> pieces;
    for (fm::SceneObject* o : game.engine.AllObjects())
        if (auto* g = o->GetComponent<GravityObject>(); g && (o->name == "snowball" || o->name == "head"))
            pieces.push_back(g);
    // Seven snowballs and one head.
    ASSERT_EQ(pieces.size(), 8u);
    int heads = 0;
    for (GravityObject* g : pieces) {
        EXPECT_TRUE(g->isMove);
        heads += g->object().name == "head";
    }
    EXPECT_EQ(heads, 1);
    // The snowman itself is gone one frame after its pieces appear, so `e` must not be used from
    // here on.
    game.Frames(1);
    EXPECT_TRUE(Enemies().empty());
    Seconds(5.5f);
    int left = 0;
    // Searched anew by name, because the pointers in `pieces` may refer to objects that have been
    // freed by now.
    for (fm::SceneObject* o : game.engine.AllObjects()) left += o->name == "snowball" || o->name == "head";
    EXPECT_EQ(left, 0) << "the pieces go when they have lain their time";
}

}  // namespace
