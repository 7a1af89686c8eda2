// A finger lifted from the crosshair and put down on an ability button in the same frame: the press on the
// button holds, as a press of its own would, and its throw or burst goes off when that finger is let go.
#include <string>

#include "abilities/btn_machine.h"
#include "throws_fixture.h"

namespace {

struct SecondTouchCase {
    const char* name;
    const char* button;
};
class SecondTouch : public ThrowsFixture, public ::testing::WithParamInterface<SecondTouchCase> {};

TEST_P(SecondTouch, APressInTheFrameOfALiftHoldsOn) {
    gm().upgradeArr[Btn_Machine::kSlot] = 0;
    gm().ammoArr[Btn_Machine::kAmmoSlot] = 0;
    StartThrows({.grenades = 2});
    const std::string button = GetParam().button;
    const int before = grenades().num + knives().num;

    // Drag the crosshair, then lift and press the button in one frame.
    game.backend.PointerDown(Screen({4, 0}));
    game.Frames(1);
    game.backend.PointerMove(Screen({6, 0.5f}));
    game.Frames(1);
    game.backend.PointerUp(Screen({6, 0.5f}));
    game.backend.PointerDown(ScreenOf(button));
    game.Frames(1);
    game.backend.PointerMove(Screen({9, 1}));
    game.Frames(2);

    if (button == "Btn_Machine.Init_Machine") {
        EXPECT_TRUE(gm().isMachine) << "the machine gun goes on while the finger is down";
        Release({9, 1});
        EXPECT_FALSE(gm().isMachine);
        return;
    }
    EXPECT_TRUE(Shown(button == "BtnKnife.InitTrace" ? "TraectoryKnife" : "TrajectoryGrenade"));
    Release({9, 1});
    EXPECT_EQ(grenades().num + knives().num, before - 1) << "one thrown";
    EXPECT_EQ(Copies("Grenade") + Copies("Knif"), 1);
}
INSTANTIATE_TEST_SUITE_P(Buttons, SecondTouch,
                         ::testing::Values(SecondTouchCase{"grenade", "AbilityGrenade.InitTrace"},
                                           SecondTouchCase{"knife", "BtnKnife.InitTrace"},
                                           SecondTouchCase{"machine_gun", "Btn_Machine.Init_Machine"}),
                         [](const ::testing::TestParamInfo<SecondTouchCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
