// The mission map in a real window: the settings panel opened by script, the language switched there, and
// the map's captions then drawn exactly as in a game started in that language.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "xvfb.h"

namespace fm::test {
namespace {

constexpr int kW = 960, kH = 540;

// A region of the window, in pixels (y down), from a rectangle on the canvas (units, y up).
struct Region {
    int x0, y0, x1, y1;
};
Region OnScreen(Vec2 centre, Vec2 size) {
    const CanvasScreen cs({float(kW), float(kH)});
    const Vec2 c = cs.ToScreen(centre);
    const float s = cs.scale, cx = c.x, cy = c.y;
    return {int(std::floor(cx - size.x * s / 2)), int(std::floor(cy - size.y * s / 2)),
            int(std::ceil(cx + size.x * s / 2)), int(std::ceil(cy + size.y * s / 2))};
}
// The map's captions at 16:9 (content/map_scene.cpp): the next mission on the top bar, and the attack
// button's caption at the bottom.
const Region kMissionName = OnScreen({960, 1080 - 60}, {560, 80});
const Region kAttackCaption = OnScreen({960 + 6, 96 + 7}, {240, 70});

// Pixels of the region that differ clearly between two pictures.
int Differing(const Picture& a, const Picture& b, Region r) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint32_t p = a.px[static_cast<size_t>(y) * a.w + x],
                           q = b.px[static_cast<size_t>(y) * b.w + x];
            int d = 0;
            for (int sh : {0, 8, 16}) d += std::abs(int((p >> sh) & 0xff) - int((q >> sh) & 0xff));
            n += d > 48;
        }
    return n;
}
int Area(Region r) {
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}

class MapInAWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& d = VirtualDisplay::Get();
        if (!d.ok()) GTEST_SKIP() << d.problem();
        display_ = d.name();
    }
    // Runs the game with `lang` as the device language through `script`; its screenshots land in `dir`.
    void Play(const TempDir& dir, const std::string& lang, const std::string& script) {
        const std::string file = (dir.path / "script.txt").string();
        std::ofstream(file) << script;
        Process game({FM_GAME_BINARY, "--window", std::to_string(kW) + "x" + std::to_string(kH), "--lang",
                      lang, "--prefs", (dir.path / "prefs.json").string(), "--no-ads", "--script", file,
                      "--dump-state", (dir.path / "state.json").string()},
                     {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, dir.path);
        ASSERT_EQ(game.Wait(300), 0) << game.Err();
        EXPECT_EQ(game.Err().find("error"), std::string::npos) << game.Err();
    }
    Picture Load(const TempDir& dir, const char* name) {
        Picture s;
        EXPECT_TRUE(s.Load((dir.path / name).string())) << name << ": " << IMG_GetError();
        EXPECT_EQ(s.w, kW);
        EXPECT_EQ(s.h, kH);
        return s;
    }
    std::string display_;
};

TEST_F(MapInAWindow, SwitchingToRussianInTheSettingsRedrawsTheCaptions) {
    // Frames are counted at 60 a second: each wait is at least that long in game time.
    TempDir switched;
    Play(switched, "en",
         "wait 5\n"
         "screenshot " +
             (switched.path / "en.png").string() +
             "\n"
             "press ScreenSettings.Init\n"
             "wait 0.5\n"
             "screenshot " +
             (switched.path / "settings.png").string() +
             "\n"
             "press ScreenSettings.Ru\n"
             "wait 4\n"
             "screenshot " +
             (switched.path / "ru.png").string() +
             "\n"
             "quit\n");
    if (HasFatalFailure()) return;
    TempDir native;
    Play(native, "ru",
         "wait 5\n"
         "screenshot " +
             (native.path / "ru.png").string() +
             "\n"
             "quit\n");
    if (HasFatalFailure()) return;

    const Picture en = Load(switched, "en.png"), settings = Load(switched, "settings.png");
    const Picture ru = Load(switched, "ru.png"), started = Load(native, "ru.png");
    if (HasFailure()) return;
    // The panel was open: sand paper in the middle, where the map is green and khaki.
    const uint32_t mid = settings.px[static_cast<size_t>(kH / 2 + 40) * kW + kW / 2];
    EXPECT_NEAR(int((mid >> 16) & 0xff), 0xE2, 30);
    EXPECT_NEAR(int((mid >> 8) & 0xff), 0xD2, 30);
    EXPECT_NEAR(int(mid & 0xff), 0xA2, 30);

    for (const Region& r : {kMissionName, kAttackCaption}) {
        SCOPED_TRACE("region " + std::to_string(r.x0) + "," + std::to_string(r.y0));
        EXPECT_GT(Differing(en, started, r), Area(r) / 20) << "the English and Russian captions differ";
        EXPECT_LE(Differing(ru, started, r), Area(r) / 200) << "switched to Russian as if started in it";
    }
    // The rest of the map stays as it was: a part of the sheet away from the captions.
    EXPECT_LE(Differing(en, ru, OnScreen({1500, 600}, {300, 200})), 0);
    std::ifstream state(switched.path / "state.json");
    const std::string text((std::istreambuf_iterator<char>(state)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"language\": \"RU\""), std::string::npos) << text;
}

}  // namespace
}  // namespace fm::test
