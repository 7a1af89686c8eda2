// The comfort panel, opened from the settings on the map and from the pause panel in a battle: each
// switch flips its setting at once, shows it, and the saved progress is not touched.
#include "core/comfort.h"
#include "menus/screen_comfort.h"
#include "menus_fixture.h"
#include "platform/ui.h"

namespace {

struct ComfortPanel : MapFixture {
    void TearDown() override {
        Comfort::UseMemory();
        MapFixture::TearDown();
    }
    std::string Switch(int i) {
        const ScreenComfort& c = *Named("ScreenComfort").GetComponent<ScreenComfort>();
        return c.switches[static_cast<size_t>(i)]->sprite->path;
    }
};

TEST_F(ComfortPanel, FromTheSettingsEachSwitchFlipsItsSettingAtOnceAndLeavesTheSaveAlone) {
    gm().curLevel = 2;
    Reopen();
    game.Tap("ScreenSettings.Init");
    game.Tap("ScreenComfort.Init");
    ASSERT_TRUE(Shown("ScreenComfort"));
    EXPECT_EQ(Switch(0), "UI/Toggle_On");
    EXPECT_EQ(Switch(3), "UI/Toggle_Off");
    const auto saved = store.Values();
    struct Flip {
        const char* control;
        bool ComfortSettings::*field;
        int index;
    };
    const Flip flips[] = {{"ScreenComfort.Shake", &ComfortSettings::screenShake, 0},
                          {"ScreenComfort.Flashes", &ComfortSettings::flashes, 1},
                          {"ScreenComfort.Numbers", &ComfortSettings::bigNumbers, 2},
                          {"ScreenComfort.LeftHand", &ComfortSettings::leftHanded, 3}};
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.control);
        const bool before = Comfort::Get().*f.field;
        game.Tap(f.control);
        EXPECT_EQ(Comfort::Get().*f.field, !before);
        EXPECT_EQ(Switch(f.index), before ? "UI/Toggle_Off" : "UI/Toggle_On");
    }
    EXPECT_EQ(store.Values(), saved) << "the saved progress keeps its keys and values";
    game.Tap("ScreenComfort.Close");
    EXPECT_FALSE(Shown("ScreenComfort"));
    EXPECT_TRUE(Shown("ScreenSettings")) << "back on the settings";
}

TEST_F(ComfortPanel, FromThePausePanelTheLeftHandedLayoutShowsInTheBattleBehindAtOnce) {
    gm().curLevel = 2;
    gm().isPlay = true;
    game.engine.LoadScene("Stage_2");
    game.Frames(2);
    game.Tap("BtnPause.Pause");
    game.Tap("ScreenComfort.Init");
    ASSERT_TRUE(Shown("ScreenComfort"));
    fm::Rect knife;
    ASSERT_TRUE(fm::CanvasRectOf(Named("BtnKnife.InitTrace"), knife));
    const fm::Vec2 canvas = fm::Canvas::SizeFor(game.backend.ScreenSize());
    EXPECT_LT(knife.x, canvas.x / 2);
    game.Tap("ScreenComfort.LeftHand");
    ASSERT_TRUE(fm::CanvasRectOf(Named("BtnKnife.InitTrace"), knife));
    EXPECT_GT(knife.x, canvas.x / 2) << "the buttons along the bottom right, while still paused";
    EXPECT_EQ(game.engine.clock().timeScale, 0.0f);
    game.Tap("ScreenComfort.Close");
    EXPECT_TRUE(Shown("pauseScreen")) << "back on the pause panel";
}

}  // namespace
