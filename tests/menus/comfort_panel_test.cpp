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
    const ScreenComfort& panel = *Named("ScreenComfort").GetComponent<ScreenComfort>();
    EXPECT_EQ(panel.titleTxt->text, "Comfort");
    EXPECT_EQ(panel.labels[0]->text, "Screen shake");
    EXPECT_EQ(panel.labels[3]->text, "Left hand: buttons on the right");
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

TEST_F(ComfortPanel, SpeaksTheLanguageOfTheGame) {
    gm().curLevel = 2;
    gm().language = "RU";
    Reopen();
    game.Tap("ScreenSettings.Init");
    game.Tap("ScreenComfort.Init");
    const ScreenComfort& panel = *Named("ScreenComfort").GetComponent<ScreenComfort>();
    EXPECT_EQ(panel.titleTxt->text, "Удобство");
    EXPECT_EQ(panel.labels[1]->text, "Вспышки");
    EXPECT_EQ(panel.labels[2]->text, "Крупные цифры урона");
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

// The first time the shops are offered, a bubble over the upgrade button says what they are for; it
// goes once a shop is opened and never comes back.
TEST_F(ComfortPanel, TheShopsHintComesOnceWhenTheShopsAreFirstOffered) {
    gm().curLevel = 0;
    Reopen();
    EXPECT_FALSE(Shown("shopsHint")) << "no shops yet";
    gm().curLevel = 1;
    Reopen();
    ASSERT_TRUE(Shown("shopsHint"));
    EXPECT_EQ(Named("shopsHintTxt").GetComponent<fm::UIText>()->text,
              "Stars buy upgrades here,\nmoney buys equipment on the left");
    fm::Rect tail, button;
    ASSERT_TRUE(fm::CanvasRectOf(Named("shopsHintTail"), tail));
    ASSERT_TRUE(fm::CanvasRectOf(Named("ScreenMap.OpenUpgrade"), button));
    EXPECT_NEAR(tail.Center().x, button.Center().x, 1.0f) << "pointing at the upgrade button";
    EXPECT_GT(tail.y, button.y + button.h - 1);
    game.Tap("ScreenMap.OpenAmmo");
    game.Frames(1);
    EXPECT_TRUE(Comfort::Seen("shops"));
    Reopen();
    EXPECT_FALSE(Shown("shopsHint"));
}

}  // namespace
