// The crosshair through the pointer as a player moves it (press, drag, release over enemies and boxes,
// HUD buttons above the aim field), its hits at most every 0.3 s, and the camera fit on the windows the
// game meets, also when the window changes shape during a battle.
#include "battle/aim.h"

#include <cmath>
#include <vector>

#include "battle/camera_fit.h"
#include "battle_fixture.h"
#include "content/hazard_rigs.h"
#include "enemies/hazards.h"
#include "platform/camera.h"
#include "platform/render.h"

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
    float size;  // half the visible height, with nobody fighting
};
class CameraFit : public AimTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CameraFit, KeepsTheHeroNearTheLeftEdgeAndTheGroundAQuarterUpOnEveryWindow) {
    const FitCase& c = GetParam();
    game.backend.SetScreen(c.window);
    StartStanding();
    game.backend.SetScreen({c.window.x + 1, c.window.y});  // a new shape: the fit is made again
    game.Frames(1);
    game.backend.SetScreen(c.window);
    game.Frames(1);
    const fm::Camera& cam = *fm::Camera::main();
    fm::SceneObject& camObj = *game.engine.FindByName("camera");
    EXPECT_NEAR(cam.orthographicSize, c.size, 1e-4f);
    const float left = camObj.position().x - cam.HalfWidth();
    EXPECT_NEAR(left, gm().camPosX - camera_fit::kLeftOfFollow, 1e-4f) << "the left edge keeps to the hero";
    EXPECT_NEAR(gm().deltaX, camObj.position().x - gm().camPosX, 1e-4f);
    const float bottom = camObj.position().y - cam.orthographicSize;
    EXPECT_NEAR((-2.5f - bottom) / (2 * cam.orthographicSize), camera_fit::kGroundShare, 1e-4f);
    EXPECT_GE(2 * cam.HalfWidth(), camera_fit::kMinWidth - 1e-3f);
    // Pressing where an enemy stands on screen still puts the crosshair on it.
    Drag({5, 0}, {10, 1});
    ExpectAt(AimAt(), {10, 1});
}
INSTANTIATE_TEST_SUITE_P(Windows, CameraFit,
                         ::testing::Values(FitCase{"four_by_three", {1440, 1080}, 5.25f},
                                           FitCase{"sixteen_by_nine", {1920, 1080}, 5.25f},
                                           FitCase{"tall_phone", {2340, 1080}, 5.25f},
                                           FitCase{"twenty_one_by_nine", {2520, 1080}, 5.25f},
                                           FitCase{"portrait", {1080, 1920}, 14.0f / (2 * 1080.0f / 1920)}),
                         [](const ::testing::TestParamInfo<FitCase>& p) {
                             return std::string(p.param.name);
                         });

struct NeedCase {
    const char* name;
    float aspect;
    std::vector<WorldBox> fighting;
    float size;
};

class ViewFits : public ::testing::TestWithParam<NeedCase> {};

TEST_P(ViewFits, OpenJustEnoughForEveryoneWhoFights) {
    const NeedCase& c = GetParam();
    const ViewFit fit = camera_fit::Fit(
        {.aspect = c.aspect, .followX = 10, .groundY = -2.5f, .hudTop = 0.18f, .fighting = c.fighting});
    EXPECT_NEAR(fit.size, c.size, 1e-3f);
    EXPECT_NEAR(fit.centre.x - fit.size * c.aspect, 10 - camera_fit::kLeftOfFollow, 1e-4f);
    EXPECT_NEAR(fit.centre.y - fit.size, -2.5f - 2 * fit.size * camera_fit::kGroundShare, 1e-4f);
    const float right = fit.centre.x + fit.size * c.aspect,
                clearTop = fit.centre.y + fit.size * (1 - 2 * 0.18f);
    for (const WorldBox& b : c.fighting) {
        EXPECT_GE(right + 1e-3f, b.right + camera_fit::kMargin);
        EXPECT_GE(clearTop + 1e-3f, b.top + camera_fit::kMargin);
    }
}

// The left edge is at 1.3; at 16:9 the base view reaches 1.3 + 18.67 = 19.97.
INSTANTIATE_TEST_SUITE_P(
    Fights, ViewFits,
    ::testing::Values(NeedCase{"nobody", 16.0f / 9, {}, 5.25f},
                      NeedCase{"inside_already", 16.0f / 9, {{17, -2.5f, 19.5f, -0.5f}}, 5.25f},
                      NeedCase{"one_twelve_ahead",
                               16.0f / 9,
                               {{21.3f, -2.5f, 22.95f, -0.5f}},
                               (22.95f + 0.3f - 1.3f) / (2 * 16.0f / 9)},
                      NeedCase{"high_flyer",
                               21.0f / 9,
                               {{14, 1, 17, 4.5f}},
                               (4.5f + 0.3f + 2.5f) / (2 * (1 - 0.25f - 0.18f))},
                      NeedCase{"four_by_three_group",
                               4.0f / 3,
                               {{12, -2.5f, 14, 0}, {21, -2.5f, 22.9f, 0}},
                               (22.9f + 0.3f - 1.3f) / (2 * 4.0f / 3)}),
    [](const ::testing::TestParamInfo<NeedCase>& p) { return std::string(p.param.name); });

TEST_F(AimTest, TheViewOpensQuicklyToAnEnemyThatFightsAndComesBackSlowlyOnceItIsGone) {
    StartStanding([](LevelManager&) {
        fm::PlacePlainEnemy({.at = {18.9f, -1.86f + 0.92f, -4}, .hp_level = 50, .dam_level = 0, .delay = 5});
    });
    const fm::Camera& cam = *fm::Camera::main();
    ASSERT_TRUE(game.RunUntil([&] { return !gm().enemiesArr.empty(); }, 90));
    const float start = cam.orthographicSize;
    Seconds(0.5f);
    const float open = cam.orthographicSize;
    EXPECT_GT(open, start);
    EXPECT_GT(cam.object().position().x + cam.HalfWidth(), 18.9f + 0.65f) << "it is in view";
    Enemies()[0]->Damage(100000);
    game.Frames(2);
    ASSERT_TRUE(gm().enemiesArr.empty());
    Seconds(0.5f);
    EXPECT_NEAR(cam.orthographicSize, open, 0.01f) << "it holds a moment";
    Seconds(4);
    EXPECT_NEAR(cam.orthographicSize, 5.25f, 0.02f) << "and goes back in";
}

// Turning a phone or dragging a window's edge mid-battle: each new shape is fitted at once, the picture
// behind keeps to the camera in the same frame, and nothing in the world moves.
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
        EXPECT_NEAR(cam.object().position().x - cam.HalfWidth(), gm().camPosX - camera_fit::kLeftOfFollow,
                    1e-3f)
            << window.x << ": the left edge stays where it was";
        EXPECT_EQ(sky.position().x, cam.object().position().x) << "the backdrop keeps to the camera";
        EXPECT_GE(sky.GetComponent<fm::SpriteRenderer>()->size.y * 0.5f + sky.position().y,
                  cam.object().position().y + cam.orthographicSize)
            << window.x << ": the sky reaches the top of the view";
        EXPECT_EQ(hero().object().position(), hero0);
        EXPECT_EQ(AimAt(), aim0);
    }
    EXPECT_EQ(cam.orthographicSize, size);
    EXPECT_EQ(gm().deltaX, shift) << "back on the first window, the first fit";
}

}  // namespace
