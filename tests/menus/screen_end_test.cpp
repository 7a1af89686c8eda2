// The ending: its texts in the language of the game, the sky scrolling by frames, and the button back to
// the map.
#include "menus/screen_end.h"

#include "battle_fixture.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

using EndTest = BattleFixture;

// The lines and the button stand on the dark band, whatever the screen's shape, so that the parade's
// flags and tanks pass under it and never behind a letter or under the button.
TEST_F(EndTest, TheLinesAndTheButtonStandOnTheDarkBandOnEveryShape) {
    gm().curLevel = 20;
    for (const fm::Vec2 window : {fm::Vec2{1440, 1080}, fm::Vec2{1920, 1080}, fm::Vec2{2340, 1080}}) {
        game.backend.SetScreen(window);
        game.engine.LoadScene("End");
        game.Frames(2);
        fm::Rect band;
        ASSERT_TRUE(fm::CanvasRectOf(*Find("Band"), band));
        const float fade = 0.07f * band.h;  // its faded edges hide nothing
        for (const char* name : {"victoryTxt", "thanksTxt", "ScreenEnd.Quit"}) {
            fm::Rect r;
            ASSERT_TRUE(fm::CanvasRectOf(*Find(name), r)) << name;
            EXPECT_GE(r.y, band.y + fade) << name << " at " << window.x;
            EXPECT_LE(r.y + r.h, band.y + band.h - fade) << name << " at " << window.x;
        }
    }
}

TEST_F(EndTest, TheSkyScrollsWithoutEndAndTheButtonLeadsToTheMap) {
    gm().curLevel = 20;
    gm().language = "RU";
    game.engine.LoadScene("End");
    game.Frames(2);
    ASSERT_EQ(game.scene(), "End");
    ScreenEnd& end = *Find("ScreenEnd")->GetComponent<ScreenEnd>();
    EXPECT_EQ(end.victoryTxt->text, "ПОБЕДА!");
    EXPECT_EQ(end.thanksTxt->text, "Спасибо за игру!");
    gm().language = "EN";
    end.Translate();
    EXPECT_EQ(end.victoryTxt->text, "VICTORY!");
    EXPECT_EQ(end.thanksTxt->text, "Thank you for playing");

    const fm::SpriteRenderer& sky = *Find("End_Back")->GetComponent<fm::SpriteRenderer>();
    const float x = sky.material.textureOffset.x;
    fm::Time::SetTimeScale(0);  // frames, not game time
    game.Frames(500);
    EXPECT_NEAR(sky.material.textureOffset.x - x, 1.0f, 1e-3f) << "0.002 of the picture a frame";
    EXPECT_EQ(sky.material.textureOffset.y, 0.0f);
    fm::Time::SetTimeScale(1);

    game.Tap("ScreenEnd.Quit");
    EXPECT_EQ(gm().sceenName, "Map");
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Map" && game.Settled(); }, 300));
    EXPECT_FALSE(Shown("helic")) << "no next mission to mark";
    EXPECT_TRUE(Shown("ScreenMap.OpenAmmo")) << "the shops stay open";
    EXPECT_TRUE(Shown("ScreenMap.OpenUpgrade"));
}

}  // namespace
