// The dog button and its dogs: the count and pictures the upgrade and equipment levels give, a press
// that sends one dog until none is left, the dog's run in from the left and out on the right, and its
// five bites, shared by the enemies it runs into.
#include "abilities/btn_dog.h"

#include <string>
#include <vector>

#include "abilities_fixture.h"

namespace {

constexpr const char* kButton = "Btn_Dog.CreateDog";

struct DogFixture : AbilitiesFixture {
    // The dog upgrade and equipment levels for the battle Start builds next.
    void Levels(int upgrade, int dogs) {
        gm().upgradeArr[Btn_Dog::kSlot] = upgrade;
        gm().ammoArr[Btn_Dog::kAmmoSlot] = dogs;
    }
    Btn_Dog& button() { return *Script<Btn_Dog>(kButton); }
    std::vector<Dog*> Dogs() {
        std::vector<Dog*> out;
        for (fm::SceneObject* o : game.engine.AllObjects())
            if (auto* d = o->GetComponent<Dog>(); d && !o->destroyRequested()) out.push_back(d);
        return out;
    }
};

using DogTest = DogFixture;

struct ButtonCase {
    int upgrade, dogs;
    bool available;
    int num;
    const char* icon;
};
class DogButton : public DogFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DogButton, ShowsTheDogsOfItsLevelsOrTheLock) {
    const ButtonCase& c = GetParam();
    Levels(c.upgrade, c.dogs);
    StartWith({}, {.stopLineX = 200});
    Btn_Dog& b = button();
    EXPECT_EQ(b.isAvaliable, c.available);
    EXPECT_EQ(Picture(kButton), c.icon);
    EXPECT_EQ(b.num, c.num);
    EXPECT_EQ(Count(kButton), c.available ? std::to_string(c.num) : "");
    game.Tap(kButton);
    EXPECT_EQ(Dogs().size(), c.available ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Levels, DogButton,
                         ::testing::Values(ButtonCase{-1, 3, false, 0, "Icons/Icon_8_0"},
                                           ButtonCase{0, 0, true, 1, "Icons/Icon_3_0"},
                                           ButtonCase{3, 2, true, 3, "Icons/Icon_3_3"}));

TEST_F(DogTest, TheLastDogGreysTheButtonAndAFurtherPressSendsNone) {
    Levels(0, 0);
    StartWith({}, {.stopLineX = 200});
    game.Tap(kButton);
    EXPECT_EQ(LastSound(), Clip(15));
    EXPECT_EQ(button().num, 0);
    EXPECT_EQ(Count(kButton), "0");
    EXPECT_FALSE(button().isAvaliable);
    EXPECT_EQ(Picture(kButton), "Icons/Icon_3_0_Grey");
    game.Tap(kButton);
    EXPECT_EQ(Dogs().size(), 1u);
}

TEST_F(DogTest, EachPressSendsOneAndSeveralRunAtOnce) {
    Levels(1, 2);
    StartWith({}, {.stopLineX = 200});
    game.Tap(kButton);
    game.Tap(kButton);
    EXPECT_EQ(Dogs().size(), 2u);
    EXPECT_EQ(button().num, 1);
    EXPECT_EQ(Picture(kButton), "Icons/Icon_3_1") << "a dog is left";
}

TEST_F(DogTest, NoDogIsSentWhileTheBattleStandsStill) {
    Levels(0, 0);
    StartWith({}, {.stopLineX = 200});
    gm().isPlay = false;
    game.Tap(kButton);
    EXPECT_TRUE(Dogs().empty());
    EXPECT_EQ(button().num, 1);
}

class DogLook : public DogFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DogLook, RunsInFromBeyondTheLeftEdgeAtItsLevelsLookAndLeavesPastTheRight) {
    const int level = GetParam();
    Levels(level, 0);
    StartWith({}, {.stopLineX = 200}, 1, false);  // no hero: the camera stays at 0
    gm().camPosX = 0;
    button().CreateDog();
    game.Frames(1);
    ASSERT_EQ(Dogs().size(), 1u);
    Dog& d = *Dogs()[0];
    const fm::Vec3 at = d.object().position();
    EXPECT_NEAR(at.x, -11, 0.2f * 2) << "placed at the camera's x - 11, then a step or so of running";
    EXPECT_FLOAT_EQ(at.y, -2.02f);
    EXPECT_GE(at.z, 5);
    EXPECT_LE(at.z, 6);
    EXPECT_EQ(d.id, level);
    EXPECT_EQ(d.clip->state(), "Dog" + std::to_string(level) + "Run");

    // From standing it reaches its top speed in 20 steps.
    d.curSpeed = 0;
    for (int i = 0; i < 19; ++i) d.OnStep();
    EXPECT_LT(d.curSpeed, 0.2f);
    d.OnStep();
    EXPECT_NEAR(d.curSpeed, 0.2f, 1e-6);
    d.OnStep();
    EXPECT_FLOAT_EQ(d.curSpeed, 0.2f);

    // It goes in the frame it runs more than 10 right of the camera's x, not before.
    const fm::Ref<Dog> dog(d);
    float lastX = 0;
    game.RunUntil(
        [&] {
            if (!dog) return true;
            lastX = d.object().position().x;
            return false;
        },
        200);
    EXPECT_FALSE(dog);
    EXPECT_LE(lastX, 10);
    EXPECT_GT(lastX, 10 - 2 * 0.2f) << "a frame runs at most two steps";
}
INSTANTIATE_TEST_SUITE_P(Levels, DogLook, ::testing::Values(0, 1, 2, 3));

struct BiteCase {
    int level;
    int bite;  // the dog's damage / 5
};
class DogBites : public DogFixture, public ::testing::WithParamInterface<BiteCase> {};

TEST_P(DogBites, FiveBitesOfAFifthOfTheDogsDamageThenItRunsThroughAndLeaves) {
    const BiteCase& c = GetParam();
    Levels(c.level, 0);
    StartWith({{5, 1000, 0}}, {.stopLineX = 200});
    hero().dam_gun = 0;  // only the dog hurts it
    E_Base& e = *Enemies()[0];
    ASSERT_TRUE(e.isActive);
    const int before = e.curLife;
    button().CreateDog();
    game.Frames(1);
    Dog& d = *Dogs()[0];
    const fm::Ref<Dog> dog(d);
    std::vector<int> bites;
    int life = e.curLife;
    bool sprangBack = true, showedBite = true;
    game.RunUntil(
        [&] {
            if (!dog) return true;
            if (e.curLife != life) {
                bites.push_back(life - e.curLife);
                life = e.curLife;
                sprangBack = sprangBack && d.curSpeed < 0;
                showedBite = showedBite && d.clip->state() == "Dog" + std::to_string(c.level) + "Bite";
            }
            return false;
        },
        60 * 10);
    EXPECT_FALSE(dog) << "it left the battle";
    EXPECT_EQ(bites, std::vector<int>(5, c.bite));
    EXPECT_TRUE(sprangBack);
    EXPECT_TRUE(showedBite);
    EXPECT_EQ(before - e.curLife, c.bite * 5);
}
INSTANTIATE_TEST_SUITE_P(Levels, DogBites,
                         ::testing::Values(BiteCase{0, 40}, BiteCase{1, 100}, BiteCase{2, 140},
                                           BiteCase{3, 200}));

TEST_F(DogTest, BetweenBitesItRunsAgainAtItsLevelsGallop) {
    Levels(2, 0);
    StartWith({{5, 1000, 0}}, {.stopLineX = 200});
    button().CreateDog();
    game.Frames(1);
    Dog& d = *Dogs()[0];
    ASSERT_TRUE(game.RunUntil([&] { return d.numAttack == 4; }));
    game.Frames(1);
    EXPECT_EQ(d.clip->state(), "Dog2Bite");
    EXPECT_EQ(d.object().Find("picture")->GetComponent<fm::SpriteRenderer>()->sprite->path, "Dogs/Dog2/Bite");
    Seconds(0.2f);
    EXPECT_EQ(d.clip->state(), "Dog2Run");
}

TEST_F(DogTest, TwoEnemiesSideBySideShareTheBitesInTheOrderOfContact) {
    Levels(0, 0);
    StartWith({{5, 1000, 0}, {5, 1000, 0}}, {.stopLineX = 200});
    hero().dam_gun = 0;
    const auto e = Enemies();
    const int before[] = {e[0]->curLife, e[1]->curLife};
    button().CreateDog();
    game.Frames(1);
    const fm::Ref<Dog> dog(Dogs()[0]);
    game.RunUntil([&] { return !dog; }, 60 * 10);
    // Both contacts begin in one step, the first placed first: A B, A B, A.
    EXPECT_EQ(before[0] - e[0]->curLife, 3 * 40);
    EXPECT_EQ(before[1] - e[1]->curLife, 2 * 40);
}

TEST_F(DogTest, ABiteOnAnEnemyNotYetAwakeSpendsABiteAndHurtsNothing) {
    Levels(3, 0);
    StartWith({{20, 1000, 0}}, {.stopLineX = 200});
    E_Base& e = *Enemies()[0];
    ASSERT_FALSE(e.isActive);
    e.StopRoutine("CheckActive");  // it sleeps on while the dog comes
    button().CreateDog();
    game.Frames(1);
    Dog& d = *Dogs()[0];
    const fm::Ref<Dog> dog(d);
    ASSERT_TRUE(game.RunUntil([&] { return !dog || d.numAttack < 5; }));
    ASSERT_TRUE(dog);
    EXPECT_EQ(d.numAttack, 4);
    EXPECT_EQ(e.curLife, e.maxLife);
}

}  // namespace
