// Hazards of the battlefield: boxes that burst into coins, and electric barriers that strike the hero once
// unless a thrown knife has switched off their switch box.
#include "enemies/hazards.h"

#include "abilities/btn_knife.h"
#include "battle_fixture.h"
#include "content/ability_buttons.h"
#include "content/hazard_rigs.h"
#include "enemies/e_hp.h"

namespace {

using HazardTest = BattleFixture;

TEST_F(HazardTest, ABoxHitBeyondItsLifeShowsTheWholeHitAndBurstsIntoSixCoins) {
    Box* box = nullptr;
    Start([&](LevelManager& lm) {
        fm::PlaceHero(lm, {0, 0, 0});
        box = &fm::BuildBox({10, -2.5f, 0}, 100);
    });
    const fm::Ref<fm::SceneObject> ref(box->object());
    EXPECT_EQ(box->curLife, 100);
    box->Damage(30);
    EXPECT_EQ(box->curLife, 70);
    EXPECT_FLOAT_EQ(box->hp->lineTrns->localScale().x, 0.7f);
    box->Damage(150);
    EXPECT_EQ(box->curLife, 0);
    EXPECT_EQ(box->hp->lineTrns->localScale().x, 0);
    std::vector<std::string> numbers;
    for (auto& o : pool().damageArr)
        if (o->activeSelf()) numbers.push_back(o->GetComponent<PopDamage>()->txt->text);
    // Two hits in one moment add up in one number, the whole of the second with the first.
    EXPECT_EQ(numbers, (std::vector<std::string>{"-180"}));
    EXPECT_EQ(InUse(pool().moneyArr), 0);
    game.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(InUse(pool().moneyArr), 6);
    EXPECT_EQ(gm().cur_money, 0) << "a box pays nothing";
}

struct BarrierTest : BattleFixture {
    Electro* barrier = nullptr;
    BoxElectro* switchBox = nullptr;
    // The hero at 0, walking; a barrier at 4 with its switch box at 7.
    void StartWithBarrier() {
        Start(
            [&](LevelManager& lm) {
                fm::PlaceHero(lm, {0, 0, 0});
                barrier = &fm::BuildElectro({4, -2.5f, 0});
                switchBox = &fm::BuildSwitchBox({7, -2.5f, 0});
                switchBox->elecro = *barrier;
            },
            {.stopLineX = 200});
        hero().max_hp = hero().cur_hp = 100000;  // he lives through a strike
    }
    bool Shown(const fm::Ref<fm::SceneObject>& o) { return o && o->activeInHierarchy(); }
    // A knife of the hero's, thrown at its own place: it is armed at once and touches what is there.
    void ThrowKnifeAt(fm::Vec3 at) {
        fm::SceneObject& k = fm::Instantiate(fm::HeroKnifeTemplate());
        k.name = "knife";
        k.GetComponent<Knif>()->Init(at, at);
    }
    void WalkPast() {
        ASSERT_TRUE(game.RunUntil([&] { return hero().posX > 8; }, 600));
    }
};

TEST_F(BarrierTest, SwitchedOffFirstItNeverStrikesAndItsBoxGoesDark) {
    StartWithBarrier();
    EXPECT_TRUE(Shown(switchBox->on));
    EXPECT_FALSE(Shown(switchBox->off));
    EXPECT_TRUE(Shown(barrier->elec));
    ThrowKnifeAt(switchBox->object().position());
    game.Frames(3);
    EXPECT_EQ(game.engine.FindByName("knife"), nullptr) << "the knife is spent on the box";
    EXPECT_FALSE(Shown(switchBox->on));
    EXPECT_TRUE(Shown(switchBox->off));
    EXPECT_FALSE(barrier->isActive);
    EXPECT_FALSE(Shown(barrier->elec));
    WalkPast();
    EXPECT_EQ(hero().cur_hp, 100000);
}

TEST_F(BarrierTest, LiveItStrikesOnceThroughTheLightArmourAndStaysShown) {
    StartWithBarrier();
    hero().armor_bullet = 0.7f;
    WalkPast();
    EXPECT_EQ(hero().cur_hp, 100000 - 7000) << "10000 gunfire, once, however long he is in it";
    EXPECT_FALSE(barrier->isActive);
    EXPECT_TRUE(Shown(barrier->elec)) << "spent, it still shows";
    EXPECT_TRUE(Shown(switchBox->on));
    ThrowKnifeAt(switchBox->object().position());
    game.Frames(3);
    EXPECT_FALSE(Shown(barrier->elec)) << "switching it off later still puts the current out";
}

TEST_F(BarrierTest, ItStrikesAnOrdinaryHeroDown) {
    StartWithBarrier();
    hero().max_hp = hero().cur_hp = 600;
    ASSERT_TRUE(game.RunUntil([&] { return !hero().isAlive; }, 600));
    EXPECT_EQ(hero().cur_hp, 0);
    EXPECT_LT(hero().posX, 3.5f) << "struck as he walked into it";
}

}  // namespace
