// Hidden enemies: behind a door or a window, under the snow, in a car and above the field. Each waits
// out of the fight, comes out when the camera is near and only then takes damage.
#include "enemies/hidden_enemies.h"

#include <cmath>
#include <functional>

#include "enemies/e_hp.h"
#include "enemies/machine_gunners.h"
#include "kinds_fixture.h"
#include "platform/camera.h"

namespace {

using HiddenTest = KindsFixture;

struct RevealCase {
    const char* kind;
    float distance, interval;
    std::function<bool(E_Base&)> isOpen;
    std::vector<std::string> atOpening, atActivation;  // parts shown then (hidden before)
    bool boxAtOpening;                                 // the area is switched on when it opens
    bool timerAtOpening;                               // the first attack counts from the opening
};
class Reveals : public KindsFixture, public ::testing::WithParamInterface<RevealCase> {};

template <class E>
std::function<bool(E_Base&)> OpenFlag() {
    return [](E_Base& e) { return dynamic_cast<E&>(e).isOpen; };
}

// With no hero the camera stays where the test puts it.
TEST_P(Reveals, OpenWhenTheCameraIsNearAndFightOneCheckLater) {
    const RevealCase& c = GetParam();
    StartKinds({std::string(R"({"kind": ")") + c.kind + R"(", "x": 20})"}, false);
    E_Base* e = First();
    ASSERT_NE(e, nullptr);
    const auto box = e->object().GetComponent<fm::BoxArea>();
    auto allHidden = [&](const std::vector<std::string>& parts) {
        for (const std::string& p : parts)
            if (ShownPart(*e, p)) return false;
        return true;
    };
    auto allShown = [&](const std::vector<std::string>& parts) {
        for (const std::string& p : parts)
            if (!ShownPart(*e, p)) return false;
        return true;
    };

    gm().camPosX = 20 - c.distance;  // exactly the distance: not near
    Seconds(3);
    EXPECT_FALSE(c.isOpen(*e));
    EXPECT_TRUE(allHidden(c.atOpening));
    EXPECT_TRUE(allHidden(c.atActivation));
    EXPECT_FALSE(box->enabled);
    e->Damage(5);
    EXPECT_EQ(e->curLife, e->maxLife);

    gm().camPosX += 0.01f;
    ASSERT_TRUE(game.RunUntil([&] { return c.isOpen(*e); }, static_cast<int>(c.interval * 60) + 2));
    const float opened = game.now();
    EXPECT_TRUE(allShown(c.atOpening));
    EXPECT_TRUE(allHidden(c.atActivation));
    EXPECT_EQ(box->enabled, c.boxAtOpening);
    EXPECT_FALSE(e->isActive);
    e->Damage(5);
    EXPECT_EQ(e->curLife, e->maxLife) << "opening, it is not yet in the fight";
    EXPECT_TRUE(gm().enemiesArr.empty());

    gm().isChange = false;
    ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, static_cast<int>(c.interval * 60) + 2));
    EXPECT_NEAR(game.now() - opened, c.interval, 0.02f);
    EXPECT_TRUE(allShown(c.atOpening));
    EXPECT_TRUE(allShown(c.atActivation));
    EXPECT_TRUE(box->enabled);
    ASSERT_EQ(gm().enemiesArr.size(), 1u);
    EXPECT_TRUE(gm().isChange);
    EXPECT_NEAR(e->timer, (c.timerAtOpening ? opened : game.now()) + 1, 0.02f);
    e->Damage(5);
    EXPECT_EQ(e->curLife, e->maxLife - 5);
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, Reveals,
    ::testing::Values(
        RevealCase{
            "Enemy4_window", 3, 0.5f, OpenFlag<Enemy4_window>(), {"win"}, {"hp", "bodyAim"}, false, true},
        RevealCase{"En_28", 3, 0.5f, OpenFlag<En_28>(), {"door", "hp", "bodyAim", "legs"}, {}, true, false},
        RevealCase{"En9", 3, 0.5f, OpenFlag<En9>(), {}, {"hp", "bodyAim"}, false, false}),
    [](const auto& p) { return std::string(p.param.kind); });

// The door and the shutters swing open as they show, and the shut ones are gone meanwhile.
TEST_F(HiddenTest, DoorsAndShuttersSwingOpenAsTheyAreShown) {
    StartKinds({R"({"kind": "En_28", "x": 20})", R"({"kind": "Enemy4_window", "x": 40})"}, false);
    const auto e = Enemies();
    const std::pair<const char*, const char*> parts[] = {{"door", "doorShut"}, {"win", "shutters"}};
    for (size_t i = 0; i < 2; ++i) {
        const auto [open, shut] = parts[i];
        SCOPED_TRACE(open);
        game.Frames(1);
        EXPECT_FALSE(ShownPart(*e[i], open));
        EXPECT_TRUE(ShownPart(*e[i], shut));
        gm().camPosX = e[i]->object().position().x - 2;
        ASSERT_TRUE(game.RunUntil([&] { return ShownPart(*e[i], open); }, 32));
        const float half = PartOf(*e[i], open)->localScale().x;
        Seconds(0.3f);
        EXPECT_LT(half, 1.0f) << "it begins closed";
        EXPECT_EQ(PartOf(*e[i], open)->localScale().x, 1.0f) << "and ends wide open";
        EXPECT_FALSE(ShownPart(*e[i], shut));
    }
}

TEST_F(HiddenTest, TheManInTheCarStepsOutWhenTheDoorHasSlidAndLeavesTheWreck) {
    StartKinds({R"({"kind": "En_16", "x": 20})"}, false);
    auto* e = First<En_16>();
    ASSERT_NE(e, nullptr);
    fm::SceneObject* vehicle = PartOf(*e, "vehicle");
    ASSERT_NE(vehicle, nullptr);
    EXPECT_NEAR(vehicle->localPosition().x, 6, 1e-4f) << "off to the right until the camera comes near";
    EXPECT_FALSE(e->car->activeSelf()) << "the wreck waits for the end";
    EXPECT_FALSE(ShownPart(*e, "legs") || ShownPart(*e, "bodyAim") || ShownPart(*e, "hp"));

    gm().camPosX = 12.5f;  // 7.5 away: the car drives in, the door stays shut
    Seconds(1.5f);
    EXPECT_NEAR(vehicle->localPosition().x, 0, 1e-4f);
    EXPECT_FALSE(e->isOpen);

    gm().camPosX = 16;  // exactly 4
    Seconds(1);
    EXPECT_FALSE(e->isOpen);
    const float doorX = e->door->position().x;
    gm().camPosX = 16.01f;
    ASSERT_TRUE(game.RunUntil([&] { return e->isOpen; }, 32));
    const float opened = game.now();
    EXPECT_FALSE(e->isActive) << "while the door slides";
    e->Damage(5);
    EXPECT_EQ(e->curLife, e->maxLife);
    ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, 30));
    EXPECT_NEAR(game.now() - opened, 0.2f, 0.02f);
    EXPECT_NEAR(e->door->position().x, doorX + 0.95f, 1e-4f);
    EXPECT_TRUE(ShownPart(*e, "legs") && ShownPart(*e, "bodyAim") && ShownPart(*e, "hp"));
    EXPECT_TRUE(e->box->enabled);
    EXPECT_NEAR(e->timer, game.now() + 1, 0.02f);

    fm::Ref<fm::SceneObject> wreck = e->car;
    const fm::Vec3 carAt = PartOf(*e, "vehicle/van")->position();
    e->Damage(e->maxLife);
    game.Frames(2);
    EXPECT_TRUE(Enemies().empty());
    ASSERT_TRUE(wreck);
    EXPECT_TRUE(wreck->activeInHierarchy());
    EXPECT_NEAR(wreck->position().x, carAt.x, 1e-4f) << "where the car stood";
    EXPECT_EQ(gm().cur_enemies, 1);
}

TEST_F(HiddenTest, TheGunCarrierLeavesItsWreckToo) {
    StartKinds({R"({"kind": "En_31", "x": 9})"}, false);
    auto* e = First<En_31>();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return e->isActive; }, 60));
    const fm::Vec3 aim = e->bodyAim->eulerAngles();
    gm().playerPos = {-20, 5, -5};
    game.Frames(3);
    EXPECT_EQ(e->bodyAim->eulerAngles().z, aim.z) << "its gun is mounted: it does not turn";
    fm::Ref<fm::SceneObject> wreck = e->car;
    EXPECT_FALSE(wreck->activeSelf());
    e->Damage(e->maxLife);
    game.Frames(2);
    EXPECT_TRUE(Enemies().empty());
    ASSERT_TRUE(wreck);
    EXPECT_TRUE(wreck->activeInHierarchy());
}

TEST_F(HiddenTest, TheDropperWaitsAboveTheViewAndFallsWhenTheCameraIsWithinFive) {
    StartKinds({R"({"kind": "En_15", "x": 20})"}, false);
    auto* e = First<En_15>();
    ASSERT_NE(e, nullptr);
    const float ground = -2.5f + 0.92f;  // his centre once he stands on the ground line
    EXPECT_EQ(e->fposition.y, ground);
    const fm::Camera& cam = *fm::Camera::main();
    const float top = cam.object().position().y + cam.orthographicSize;
    EXPECT_GT(e->object().position().y - 0.95f, top) << "his feet above the view";

    gm().camPosX = 15;  // exactly 5
    Seconds(2);
    EXPECT_FALSE(e->isOpen);
    gm().camPosX = 15.01f;
    ASSERT_TRUE(game.RunUntil([&] { return e->isOpen; }, 32));
    const float started = game.now();
    float lowest = 100;
    while (!e->isActive && game.now() - started < 3) {
        e->Damage(5);
        game.Frames(1);
        lowest = std::min(lowest, e->object().position().y);
    }
    ASSERT_TRUE(e->isActive);
    EXPECT_NEAR(game.now() - started, 1.5f, 0.03f);
    EXPECT_EQ(e->curLife, e->maxLife) << "falling, he takes nothing";
    EXPECT_LT(lowest, ground - 0.05f) << "the fall overshoots and settles";
    EXPECT_EQ(e->object().position().y, ground);
    ASSERT_EQ(gm().enemiesArr.size(), 1u);
    EXPECT_NEAR(e->timer, game.now() + 1, 0.02f);
}

}  // namespace
