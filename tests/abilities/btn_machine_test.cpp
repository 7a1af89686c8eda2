// The machine-gun button: the rounds and pictures the upgrade and equipment levels give, the hero
// switched to the machine gun from the press until the pointer is let go anywhere, a round a shot, and
// the last round ending the mode and greying the button for the rest of the mission.
#include "abilities/btn_machine.h"

#include <string>

#include "abilities/btn_dog.h"
#include "abilities_fixture.h"
#include "core/state_dump.h"

namespace {

constexpr const char* kButton = "Btn_Machine.Init_Machine";

struct MachineTest : AbilitiesFixture {
    void Levels(int upgrade, int rounds) {
        gm().upgradeArr[Btn_Machine::kSlot] = upgrade;
        gm().ammoArr[Btn_Machine::kAmmoSlot] = rounds;
    }
    Btn_Machine& button() { return *Script<Btn_Machine>(kButton); }
    // The finger goes down on the button and stays there.
    void Hold() {
        game.backend.PointerDown(ScreenOf(kButton));
        game.Frames(1);
    }
    void LetGo(fm::Vec2 at) {
        game.backend.PointerUp(at);
        game.Frames(1);
    }
    // Shots the hero fired over `frames` frames, counted by the rounds they took.
    int ShotsOver(int frames) {
        const int before = gm().num_ammo;
        game.Frames(frames);
        return before - gm().num_ammo;
    }
};

struct ButtonCase {
    int upgrade, rounds;
    bool available;
    int num_ammo;
    const char* icon;
};
class MachineButton : public MachineTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MachineButton, CarriesTheRoundsOfItsLevelsOrShowsTheLock) {
    const ButtonCase& c = GetParam();
    Levels(c.upgrade, c.rounds);
    gm().num_ammo = 7;  // what the last battle left: a locked gun does not touch it
    StartWith({}, {.stopLineX = 200});
    Btn_Machine& b = button();
    EXPECT_EQ(b.isAvaliable, c.available);
    EXPECT_EQ(gm().num_ammo, c.num_ammo);
    EXPECT_EQ(Picture(kButton), c.icon);
    EXPECT_EQ(Count(kButton), c.available ? std::to_string(c.num_ammo) : "");
    Hold();
    EXPECT_EQ(gm().isMachine, c.available);
}
INSTANTIATE_TEST_SUITE_P(Levels, MachineButton,
                         ::testing::Values(ButtonCase{-1, 2, false, 7, "Icons/Icon_8_0"},
                                           ButtonCase{0, 0, true, 10, "Icons/Icon_1_0"},
                                           ButtonCase{2, 3, true, 40, "Icons/Icon_1_2"}));

TEST_F(MachineTest, HeldItFiresTenTimesASecondARoundAShotAndLettingGoAnywhereEndsIt) {
    Levels(1, 3);  // 40 rounds
    StartWith({{5, 1000, 0}}, {.stopLineX = 200});
    Enemies()[0]->timer = 1e9f;  // it never fires: the shots heard are the hero's
    ASSERT_TRUE(game.RunUntil([&] { return static_cast<bool>(hero().target); }));
    Hold();
    EXPECT_TRUE(gm().isMachine);
    EXPECT_TRUE(hero().bodyMachine->activeSelf());
    EXPECT_FALSE(hero().bodyGun->activeSelf());
    EXPECT_FLOAT_EQ(hero().delay, 0.1f);
    const int shots = ShotsOver(60);
    EXPECT_GE(shots, 9);
    EXPECT_LE(shots, 11);
    EXPECT_EQ(LastSound(), Clip(14));
    const int shown = std::stoi(Count(kButton));
    EXPECT_GE(shown - gm().num_ammo, 0) << "the counter runs at most a frame behind the shots";
    EXPECT_LE(shown - gm().num_ammo, 1);

    const int left = gm().num_ammo;
    LetGo({200, 200});  // far from the button
    EXPECT_FALSE(gm().isMachine);
    EXPECT_TRUE(hero().bodyGun->activeSelf());
    EXPECT_FALSE(hero().bodyMachine->activeSelf());
    EXPECT_EQ(LastSound(), Clip(13));
    EXPECT_EQ(ShotsOver(120), 0) << "the pistol spends no rounds";
    EXPECT_EQ(gm().num_ammo, left);
    EXPECT_TRUE(button().isAvaliable);

    Hold();
    EXPECT_TRUE(gm().isMachine) << "it can be taken up again while rounds are left";
}

TEST_F(MachineTest, WithNoTargetHoldingItSpendsNoRounds) {
    Levels(0, 0);
    StartWith({}, {.stopLineX = 200});
    Hold();
    EXPECT_EQ(ShotsOver(60), 0);
    EXPECT_TRUE(gm().isMachine);
}

TEST_F(MachineTest, TheLastRoundEndsTheModeGreysTheButtonAndShowsZero) {
    Levels(3, 0);  // 10 rounds
    StartWith({{5, 1000, 0}}, {.stopLineX = 200});
    Enemies()[0]->timer = 1e9f;
    ASSERT_TRUE(game.RunUntil([&] { return static_cast<bool>(hero().target); }));
    Hold();
    ASSERT_TRUE(game.RunUntil([&] { return gm().num_ammo == 0; }, 120));
    game.Frames(1);
    EXPECT_FALSE(gm().isMachine);
    EXPECT_FALSE(button().isAvaliable);
    EXPECT_EQ(Picture(kButton), "Icons/Icon_1_3_Grey");
    EXPECT_EQ(Count(kButton), "0");
    EXPECT_EQ(LastSound(), Clip(13));
    EXPECT_TRUE(hero().bodyGun->activeSelf());

    LetGo(ScreenOf(kButton));
    Hold();
    EXPECT_FALSE(gm().isMachine) << "used up for the rest of the mission";
}

TEST_F(MachineTest, APressWhileItIsOnChangesNothing) {
    Levels(0, 0);
    StartWith({}, {.stopLineX = 200});
    Hold();
    hero().timer = 5;
    button().Init_Machine();
    EXPECT_EQ(hero().timer, 5) << "the hero was not switched again";
}

TEST_F(MachineTest, NothingStartsWhileTheBattleStandsStill) {
    Levels(0, 0);
    StartWith({}, {.stopLineX = 200});
    gm().isPlay = false;
    Hold();
    EXPECT_FALSE(gm().isMachine);
}

// --dump-state: the dogs left beside the rounds and the machine gun's mode.
TEST_F(MachineTest, TheStateDumpShowsTheDogsLeftTheRoundsAndTheMode) {
    Levels(0, 1);
    gm().upgradeArr[Btn_Dog::kSlot] = 0;
    gm().ammoArr[Btn_Dog::kAmmoSlot] = 2;
    StartWith({}, {.stopLineX = 200});
    game.Tap("Btn_Dog.CreateDog");
    Hold();
    const nlohmann::json a = DumpState()["abilities"];
    EXPECT_EQ(a["Btn_Dog"], 2);
    EXPECT_EQ(a["num_ammo"], 20);
    EXPECT_EQ(a["isMachine"], true);
    const nlohmann::json controls = DumpState()["controls"];
    EXPECT_TRUE(controls.contains(kButton));
    EXPECT_TRUE(controls.contains("Btn_Dog.CreateDog"));
}

}  // namespace
