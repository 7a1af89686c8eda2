// The crosshair through the pointer as a player moves it (press, drag, release over enemies and boxes,
// HUD buttons above the aim field), its hits at most every 0.3 s, and the camera fit on the windows the
// game meets, also when the window changes shape during a battle.
#include "battle/aim.h"

#include <cmath>

#include "battle_fixture.h"
#include "content/hazard_rigs.h"
#include "enemies/hazards.h"
#include "platform/camera.h"

namespace {

struct AimTest : BattleFixture {
    // The hero standing at x 0, so the camera stays at 7; the crosshair rests at its start.
    void StartStanding(std::function<void(LevelManager&)> more = {}) {
        Start(
            [more](LevelManager& lm) {
                fm::PlaceHero(lm, {0, 0, 0});
                if (more) more(lm);
            },
            {.stopLineX = 200});
        hero().maxSpeed = hero().curSpeed = 0;
        game.Frames(1);
    }
    Aim& aim() { return *game.engine.FindByName("Aim")->GetComponent<Aim>(); }
    fm::Vec3 AimAt() { return aim().object().position(); }
    fm::Vec2 Screen(fm::Vec2 world) { return fm::Camera::main()->WorldToScreenPoint(world); }

    void Down(fm::Vec2 world) {
        game.backend.PointerDown(Screen(world));
        game.Frames(1);
    }
    void Move(fm::Vec2 world) {
        game.backend.PointerMove(Screen(world));
        game.Frames(1);
    }
    void Up(fm::Vec2 world) {
        game.backend.PointerMove(Screen(world));
        game.backend.PointerUp(Screen(world));
        game.Frames(1);
    }
    void Drag(fm::Vec2 from, fm::Vec2 to) {
        Down(from);
        Move(to);
        Up(to);
    }
};

void ExpectAt(fm::Vec3 got, fm::Vec2 want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(AimTest, APressAnywhereOnTheFieldDragsItWithTheFingerUntilItLetsGo) {
    StartStanding();
    const float z = AimAt().z;
    ExpectAt(AimAt(), {4, 0}, "at rest where the battle put it");
    Down({2, 1});
    EXPECT_TRUE(aim().isMoved);
    ExpectAt(AimAt(), {2, 1}, "it jumps to the finger, keeping no offset");
    Move({5, 2.5f});
    ExpectAt(AimAt(), {5, 2.5f});
    Up({9, -1});
    EXPECT_FALSE(aim().isMoved);
    ExpectAt(AimAt(), {9, -1}, "it stays where it was let go");
    EXPECT_EQ(aim().posVec3, (fm::Vec3{AimAt().x, AimAt().y, z}));
    game.backend.PointerMove(Screen({12, 3}));
    game.Frames(2);
    ExpectAt(AimAt(), {9, -1}, "a pointer that is not held moves nothing");
    EXPECT_EQ(AimAt().z, z);
}

TEST_F(AimTest, AFingerLiftedAndPutDownAgainInOneFrameGoesOnDragging) {
    StartStanding();
    for (const bool wasDragging : {true, false}) {
        SCOPED_TRACE(wasDragging ? "it was dragging" : "it was at rest");
        if (wasDragging) Down({2, 1});
        game.backend.PointerUp(Screen({2, 1}));
        game.backend.PointerDown(Screen({6, 2}));
        game.Frames(1);
        EXPECT_TRUE(aim().isMoved) << "the second touch holds it";
        Move({8, 3});
        ExpectAt(AimAt(), {8, 3}, "and it follows that finger");
        Up({8, 3});
        EXPECT_FALSE(aim().isMoved);
    }
}

struct LimitCase {
    const char* name;
    fm::Vec2 pointer, rests;  // the camera at 7: x from 1 to 15, y from -2 to 4
};
class AimLimits : public AimTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(AimLimits, AFingerBeyondTheLimitsLeavesItOnThem) {
    StartStanding();
    Drag({6, 0}, GetParam().pointer);
    ExpectAt(AimAt(), GetParam().rests);
    ExpectAt(aim().posVec3, GetParam().rests, "the release keeps the limited place");
}
INSTANTIATE_TEST_SUITE_P(
    Places, AimLimits,
    ::testing::Values(LimitCase{"far_above", {7, 30}, {7, 4}}, LimitCase{"below", {6, -4.5f}, {6, -2}},
                      LimitCase{"far_left", {-20, 1}, {1, 1}}, LimitCase{"far_right", {40, 1}, {15, 1}}),
    [](const ::testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

TEST_F(AimTest, ItStaysInTheWorldUntilTheAdvancingCameraPushesItAlong) {
    StartStanding();
    Drag({6, 0}, {14, 0.5f});  // near the right of the view
    hero().maxSpeed = 0.08f;
    ASSERT_TRUE(game.RunUntil([&] { return gm().camPosX >= 12; }, 600));
    ExpectAt(AimAt(), {14, 0.5f}, "left near the right, it stays put");
    ASSERT_TRUE(game.RunUntil([&] { return gm().camPosX >= 24; }, 600));
    EXPECT_NEAR(AimAt().x, gm().camPosX - 6, 1e-3f) << "at the left limit it is pushed along";
    EXPECT_NEAR(AimAt().y, 0.5f, 1e-3f);
    const fm::SceneObject* field = game.engine.FindByName("AimField");
    EXPECT_EQ(field->position(), (fm::Vec3{gm().camPosX, 0, -9})) << "the field travels with the camera";
}

TEST_F(AimTest, HudButtonsOverTheFieldKeepTheirPresses) {
    StartStanding();
    const fm::Vec3 before = AimAt();
    game.Tap("BtnPause.Pause");
    EXPECT_TRUE(Shown("pauseScreen"));
    EXPECT_FALSE(aim().isMoved);
    EXPECT_EQ(AimAt(), before);
    Drag({2, 1}, {3, 2});  // over the pause panel
    EXPECT_FALSE(aim().isMoved);
    EXPECT_EQ(AimAt(), before);
    game.Tap("ScreeenPause.Continue");
    ASSERT_FALSE(Shown("pauseScreen"));
    Drag({2, 1}, {3, 2});
    ExpectAt(AimAt(), {3, 2}, "back in the battle the field takes presses again");
}

// Two tough enemies under the crosshair: together one hit of 10..19 every 0.3 s, each with a shot of
// the hero's (50 with the starting pistol) on top of his own rate of fire, which is held off here.
TEST_F(AimTest, OverEnemiesItHitsAtMostEveryThreeTenthsAndTheHeroFiresWithEach) {
    StartStanding([](LevelManager&) {
        fm::PlacePlainEnemy({.at = {9, -1.58f, -4}, .hp_level = 100, .dam_level = 0, .delay = 60});
        fm::PlacePlainEnemy({.at = {9.4f, -1.58f, -4}, .hp_level = 100, .dam_level = 0, .delay = 60});
    });
    hero().timer = 1e9f;
    const auto foes = Enemies();
    ASSERT_TRUE(foes[0]->isActive && foes[1]->isActive);
    auto total = [&] { return foes[0]->curLife + foes[1]->curLife; };
    Drag({6, 0}, {9.2f, -1.4f});
    std::vector<float> hits;
    int last = total();
    for (int i = 0; i < 180; ++i) {
        game.Frames(1);
        if (const int now = total(); now != last) {
            EXPECT_GE(last - now, 50 + 10);
            EXPECT_LE(last - now, 50 + 19);
            hits.push_back(game.now());
            last = now;
        }
    }
    ASSERT_GE(hits.size(), 9u);
    EXPECT_LE(hits.size(), 11u);
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GE(hits[i] - hits[i - 1], 0.3f - 1e-3f);
        EXPECT_LE(hits[i] - hits[i - 1], 0.34f + 1e-3f);
    }
}

// A box takes the crosshair's hits with no enemy about, and the crosshair looks neither at the hero's
// life nor at whether the battle runs.
TEST_F(AimTest, ABoxUnderItTakesItsHitsEvenAfterTheHeroHasFallen) {
    Box* box = nullptr;
    StartStanding([&](LevelManager&) { box = &fm::BuildBox({9, -2.5f, 0}, 100000); });
    Drag({6, 0}, {9, -2});
    std::vector<int> taken;
    int last = box->curLife;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Frames(1);
            if (box->curLife != last) taken.push_back(last - box->curLife);
            last = box->curLife;
        }
    };
    watch(60);
    EXPECT_GE(taken.size(), 3u);
    hero().Damage(hero().cur_hp);
    ASSERT_FALSE(hero().isAlive);
    gm().isPlay = false;
    const size_t before = taken.size();
    watch(60);
    EXPECT_GE(taken.size(), before + 3);
    for (int n : taken) {
        EXPECT_GE(n, 10);
        EXPECT_LE(n, 19);
    }
}

// ---- the camera fit

struct FitCase {
    const char* name;
    fm::Vec2 window;
    int adapt;
    float size;   // half the visible height
    float shift;  // of the camera from the followed position
};
class CameraFit : public AimTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CameraFit, KeepsTheWidthOnNarrowWindowsAndOpensWideOnesOnOneSide) {
    const FitCase& c = GetParam();
    game.backend.SetScreen(c.window);
    StartStanding();
    fm::SceneObject& camObj = *game.engine.FindByName("camera");
    camObj.GetComponent<Zoom>()->adaptPosition = c.adapt;
    game.backend.SetScreen({c.window.x + 1, c.window.y});  // a new shape: the fit is made again
    game.Frames(1);
    game.backend.SetScreen(c.window);
    game.Frames(1);
    const fm::Camera& cam = *fm::Camera::main();
    EXPECT_NEAR(cam.orthographicSize, c.size, 1e-4f);
    EXPECT_NEAR(camObj.position().x - gm().camPosX, c.shift, 1e-4f);
    EXPECT_NEAR(gm().deltaX, c.shift, 1e-4f);
    EXPECT_GE(2 * cam.HalfWidth(), 17.8f - 1e-3f) << "never less than 17.8 units across";
    // Pressing where an enemy stands on screen still puts the crosshair on it.
    Drag({5, 0}, {10, 1});
    ExpectAt(AimAt(), {10, 1});
}
INSTANTIATE_TEST_SUITE_P(
    Windows, CameraFit,
    ::testing::Values(FitCase{"four_by_three", {1440, 1080}, 1, 6.675f, 0},
                      FitCase{"sixteen_by_nine", {1920, 1080}, 1, 5.25f, (1.7f - 16.0f / 9) * 5.25f},
                      FitCase{"tall_phone", {2340, 1080}, 1, 5.25f, (1.7f - 19.5f / 9) * 5.25f},
                      FitCase{
                          "tall_phone_opening_right", {2340, 1080}, -1, 5.25f, (19.5f / 9 - 1.7f) * 5.25f},
                      FitCase{"tall_phone_centred", {2340, 1080}, 0, 5.25f, 0}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

// Turning a phone or dragging a window's edge mid-battle: each new shape is fitted from the scene's
// own camera, the picture behind keeps to the camera in the same frame, and nothing in the world moves.
TEST_F(AimTest, AResizeDuringTheBattleRefitsWithoutDriftOrJumps) {
    StartStanding();
    const fm::Camera& cam = *fm::Camera::main();
    const float size = cam.orthographicSize, shift = gm().deltaX;
    const fm::Vec3 hero0 = hero().object().position(), aim0 = AimAt();
    const fm::SceneObject& sky = *game.engine.FindByName("Sky");
    for (const fm::Vec2 window :
         {fm::Vec2{1024, 768}, fm::Vec2{2340, 1080}, fm::Vec2{1080, 1920}, fm::Vec2{1920, 1080}}) {
        game.backend.SetScreen(window);
        game.Frames(1);
        const float a = window.x / window.y;
        if (a < 1.7f)
            EXPECT_NEAR(2 * cam.HalfWidth(), 17.8f, 1e-3f) << window.x;
        else
            EXPECT_NEAR(cam.object().position().x + cam.HalfWidth(), gm().camPosX + 1.7f * size, 1e-3f)
                << "the right edge stays where it was";
        EXPECT_EQ(sky.position().x, cam.object().position().x) << "the backdrop keeps to the camera";
        EXPECT_EQ(hero().object().position(), hero0);
        EXPECT_EQ(AimAt(), aim0);
    }
    EXPECT_EQ(cam.orthographicSize, size);
    EXPECT_EQ(gm().deltaX, shift) << "back on the first window, the first fit";
}

}  // namespace
