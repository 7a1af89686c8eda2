// The game on the map with a progress of our choosing, and the two shop screens opened from it.
#pragma once

#include <string>
#include <vector>

#include "menus_fixture.h"
#include "platform/ui.h"

struct ShopFixture : MapFixture {
    // A new game past its first mission (the map offers both shops), with `stars` and `money`.
    void NewGame(int stars, int money) {
        gm().Reset_Data();
        gm().curLevel = 2;
        gm().stars = stars;
        gm().total_money = money;
    }
    // The screen entered afresh, as the map's button leads there.
    void Open(const std::string& scene) {
        game.engine.LoadScene(scene);
        game.Frames(2);
    }
    static std::string PictureOf(const fm::Image* image) {
        return image && image->sprite ? image->sprite->path : "";
    }
    // A key down for a frame and up again, as a player presses it.
    void Back(const char* key) {
        game.backend.KeyDown(key);
        game.Frames(1);
        game.backend.KeyUp(key);
        game.Frames(1);
    }
    // Back to the map by the screen's back button, with the transition over.
    void Leave(const std::string& quitButton) {
        game.Tap(quitButton);
        ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Map"; }, 120)) << "never left for the map";
        WaitForTransition();
    }
};
