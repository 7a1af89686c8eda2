// What the player sees of the fight on every shape of screen from 4:3 to 21:9, read from the state dump's
// window positions: every enemy that fights is inside the window with its bar and clear of the HUD's
// buttons and top band, a gunship at its next point too; a dropping soldier never goes under the ground
// line; with nobody fighting the view is as tall as a 16:9 screen's, the ability buttons on the earth; and
// the report's tap line stands on a bar over the ability buttons, below its panel.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "core/state_dump.h"
#include "enemies/hidden_enemies.h"
#include "kinds_fixture.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace {

struct Shape {
    const char* name;
    fm::Vec2 window;
};

const Shape kShapes[] = {{"four_by_three", {1440, 1080}},
                         {"sixteen_by_nine", {1920, 1080}},
                         {"phone_19_5_by_9", {2340, 1080}},
                         {"twenty_one_by_nine", {2520, 1080}}};

struct Box {
    int left, top, right, bottom;  // window pixels, y down
};
Box BoxOf(const nlohmann::json& j) {
    return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
}
bool Meet(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class View : public KindsFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        KindsFixture::SetUp();
        game.backend.SetScreen(GetParam().window);
    }
    // The HUD's buttons the fight must keep clear of: the pause button and the four ability buttons.
    std::vector<Box> Buttons(const nlohmann::json& dump) {
        std::vector<Box> out;
        for (const char* name : {"BtnPause.Pause", "BtnKnife.InitTrace", "AbilityGrenade.InitTrace",
                                 "Btn_Dog.CreateDog", "Btn_Machine.Init_Machine"})
            if (dump["controlBoxes"].contains(name)) out.push_back(BoxOf(dump["controlBoxes"][name]));
        return out;
    }
    // The band along the top the money, health, progress and pause take: 190 canvas units.
    int TopBand() {
        const fm::Vec2 w = GetParam().window;
        return static_cast<int>(190 * fm::Canvas::ScaleFor(w));
    }
    // Every fighting enemy of the dump inside the window, under the top band and clear of the buttons.
    void ExpectEveryFighterSeen(const std::string& when) {
        const nlohmann::json dump = DumpState();
        const fm::Vec2 w = GetParam().window;
        int fighting = 0;
        for (const auto& e : dump["enemies"]) {
            if (!e["active"].get<bool>()) continue;
            ++fighting;
            const Box b = BoxOf(e["bounds"]);
            const std::string what = when + ": " + e["kind"].get<std::string>() + " at " + e["bounds"].dump();
            EXPECT_GE(b.left, 0) << what;
            EXPECT_LE(b.right, static_cast<int>(w.x)) << what;
            EXPECT_GE(b.top, TopBand()) << what << " under the HUD's top band";
            EXPECT_LE(b.bottom, static_cast<int>(w.y)) << what;
            for (const Box& button : Buttons(dump))
                EXPECT_FALSE(Meet(b, button)) << what << " under a button";
        }
        EXPECT_GT(fighting, 0) << when;
    }
};

TEST_P(View, ShowsAWholeGroupThatFightsWithTheirBars) {
    StartKinds({R"({"kind": "E_Base", "x": 7.5, "hp_level": 50, "dam_level": 0})",
                R"({"kind": "Enemy3_rifle", "x": 10.2, "hp_level": 50, "dam_level": 0})",
                R"({"kind": "En_Machingun", "x": 13.6, "hp_level": 50, "dam_level": 0})",
                R"({"kind": "Enemy5_molotov", "x": 18.8, "hp_level": 50, "dam_level": 0})"});
    ASSERT_TRUE(game.RunUntil([&] { return gm().enemiesArr.size() == 4; }, 180));
    Seconds(1);  // the view has opened to them
    ExpectEveryFighterSeen("a group with its last man 12 units ahead");
}

TEST_P(View, ShowsFlyersOverTheirWholeFigureEightAndTheGunshipAtItsNextPoint) {
    StartKinds({R"({"kind": "E_Base", "x": 7.5, "hp_level": 50, "dam_level": 0})",
                R"({"kind": "En_22", "x": 18.8, "y": 1.8, "hp_level": 50, "dam_level": 0})",
                R"({"kind": "Boss", "x": 15, "y": 1.4, "hp_level": 50, "dam_level": 0,
                    "points": [[15, 1.4], [18.9, 1.8], [17, 1], [16, 1.6], [15, 1.2]]})"});
    ASSERT_TRUE(game.RunUntil([&] { return gm().enemiesArr.size() == 3; }, 180));
    E_Base* boss = nullptr;
    for (E_Base* e : Enemies())
        if (e->object().name == "Boss") boss = e;
    ASSERT_NE(boss, nullptr);
    boss->Damage(boss->maxLife / 4);  // to its next point, 12 units ahead
    ASSERT_TRUE(game.RunUntil([&] { return !boss->isActive; }, 10));
    ASSERT_TRUE(game.RunUntil([&] { return boss->isActive; }, 300));
    Seconds(0.6f);
    // A whole turn of the figure-eight's slower swing.
    for (int f = 0; f < 330; f += 15) {
        ExpectEveryFighterSeen("frame " + std::to_string(f));
        game.Frames(15);
    }
}

TEST_P(View, ADroppingSoldierLandsOnTheGroundLineAndIsNotSeenWhileHeWaits) {
    StartKinds({R"({"kind": "En_15", "x": 17, "hp_level": 50, "dam_level": 0})"});
    auto* para = First<En_15>();
    ASSERT_NE(para, nullptr);
    fm::SceneObject& legs = *para->object().Find("legs");
    EXPECT_FALSE(legs.activeInHierarchy()) << "hanging in the sky, waiting";
    ASSERT_TRUE(game.RunUntil([&] { return para->isOpen; }, 600));
    float lowest = 100;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (legs.activeInHierarchy()) lowest = std::min(lowest, legs.position().y);
            return para->isActive;
        },
        200));
    game.Frames(1);
    EXPECT_GE(lowest, legs.position().y - 1e-3f) << "his legs went under where they stand";
    EXPECT_NEAR(para->object().position().y, para->fposition.y, 1e-4f) << "the object settles where placed";
}

TEST_P(View, WithNobodyFightingIsAsTallAsA16By9ScreensWithTheButtonsOnTheEarth) {
    StartKinds({R"({"kind": "E_Base", "x": 60})"});
    Seconds(0.5f);
    const fm::Camera& cam = *fm::Camera::main();
    EXPECT_NEAR(cam.orthographicSize, 5.25f, 1e-3f) << "the 4:3 view no longer shows 13.35 units of sky";
    const nlohmann::json dump = DumpState();
    const int ground = static_cast<int>(cam.WorldToScreenPoint({0, -2.5f, 0}).y);
    EXPECT_NEAR(ground, static_cast<int>(GetParam().window.y * 0.75f), 2) << "the ground line a quarter up";
    for (const Box& button : Buttons(dump)) {
        const bool below = button.top > static_cast<int>(GetParam().window.y) / 2;  // the ability buttons
        EXPECT_TRUE(!below || button.top > ground) << "on the earth";
    }
    const fm::Vec2 him = cam.WorldToScreenPoint(hero().object().position());
    EXPECT_GT(him.x, 0.06f * GetParam().window.x) << "the hero well inside the left edge";
}

TEST_P(View, TheReportsTapLineStandsOnABarOverTheAbilityButtonsBelowThePanel) {
    gm().upgradeArr = {0, 0, 0, 0, 0, 0, 0};  // every ability button shown
    StartKinds({R"({"kind": "E_Base", "x": 60})"});
    Seconds(0.5f);
    lm().OpenRepotr();
    for (int f = 0; f < 2000 && !report().isEnd; ++f) game.Frames(1);
    ASSERT_TRUE(report().isEnd) << "the count is done and the tap line shown";
    const fm::CanvasScreen screen(GetParam().window);
    const auto windowBox = [&](const fm::SceneObject& o) {
        fm::Rect r;
        EXPECT_TRUE(fm::CanvasRectOf(o, r)) << o.name;
        const fm::Vec2 a = screen.ToScreen({r.x, r.y + r.h}), b = screen.ToScreen({r.x + r.w, r.y});
        return Box{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                   static_cast<int>(b.y)};
    };
    const Box bar = windowBox(*report().tapObj), panel = windowBox(*report().panel);
    EXPECT_LE(panel.bottom, bar.top) << "the panel stands clear of the bar";
    const nlohmann::json dump = DumpState();
    for (const char* name : {"BtnKnife.InitTrace", "AbilityGrenade.InitTrace", "Btn_Dog.CreateDog",
                             "Btn_Machine.Init_Machine"}) {
        ASSERT_TRUE(dump["controlBoxes"].contains(name)) << name;
        const Box b = BoxOf(dump["controlBoxes"][name]);
        EXPECT_TRUE(bar.left <= b.left && b.right <= bar.right && bar.top <= b.top && b.bottom <= bar.bottom)
            << name << " at " << dump["controlBoxes"][name].dump() << " under the bar " << bar.left << ","
            << bar.top << "," << bar.right << "," << bar.bottom;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, View, ::testing::ValuesIn(kShapes),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
