// The pop-up panel: its text over the scene, its close button, and the black image of a transition over
// it.
#include "core/screen_info.h"

#include "game_fixture.h"

namespace {

TEST(PopInfo, ShowsItsTextOverTheSceneAndClosesWithAClick) {
    fm::PreferencesStore store;
    Game game(store);
    game.StartToMap();
    EXPECT_EQ(game.engine.FindShown("screenInfo"), nullptr) << "hidden at first";
    game.gm().ShowPopInfo("Mission complete");
    game.Frames(1);
    ASSERT_NE(game.engine.FindShown("screenInfo"), nullptr);
    EXPECT_EQ(game.gm().screenInfo->myTxt->text, "Mission complete");

    // The clear black image above it lets the press through.
    game.Tap("ScreenInfo.Close");
    EXPECT_EQ(game.engine.FindShown("screenInfo"), nullptr);
    EXPECT_EQ(game.ClipOn(game.sm().channel_1), "03_click.wav");
}

TEST(PopInfo, TheBlackImageTakesEveryPressWhileItIsDark) {
    fm::PreferencesStore store;
    Game game(store);
    game.StartToMap();
    game.gm().ShowPopInfo("Wait");
    game.gm().TransitionToScene("Ammo", 0.2f);
    game.Frames(40);  // black now
    ASSERT_EQ(game.gm().blackScreen->color.a, 1.0f);
    game.Tap("ScreenInfo.Close");
    EXPECT_NE(game.engine.FindShown("screenInfo"), nullptr) << "the press reached the panel under the black";
    ASSERT_TRUE(game.RunUntil([&] { return game.Settled(); }));
    game.Tap("ScreenInfo.Close");
    EXPECT_EQ(game.engine.FindShown("screenInfo"), nullptr);
}

}  // namespace
