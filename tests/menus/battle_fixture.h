// A battle entered from the map, and what the tests of its screens look at.
#pragma once

#include <string>

#include "battle/level_manager.h"
#include "game_fixture.h"
#include "menus/report_screen.h"
#include "menus/tutorial_screen.h"

struct BattleFixture : ::testing::Test {
    fm::PreferencesStore store;
    Game game{store};

    void SetUp() override { game.StartToMap(); }

    GameManager& gm() { return game.gm(); }
    // Mission `n` with its counters cleared and the battle running, as the map's attack button starts it.
    void Enter(int n) {
        gm().curLevel = n;
        gm().isPlay = true;
        gm().freeExp = gm().max_enemies = gm().cur_enemies = gm().cur_money = 0;
        game.engine.LoadScene("Stage_" + std::to_string(n));
        game.Frames(2);
        ASSERT_EQ(game.scene(), "Stage_" + std::to_string(n));
    }
    // The object of that name; a test that needs it asserts it is there.
    fm::SceneObject* Find(const std::string& name) { return game.engine.FindByName(name); }
    bool Shown(const std::string& name) {
        fm::SceneObject* o = game.engine.FindByName(name);
        return o && o->activeInHierarchy();
    }
    LevelManager& lm() { return *gm().LM; }
    ReportScreen& report() { return *Find("report")->GetComponent<ReportScreen>(); }
    float timeScale() const { return game.engine.clock().timeScale; }
    // A press on the report's area, anywhere: its middle.
    void TapReport() { game.Tap("report"); }
    // Runs frames until the report's count is done; false if it never was.
    bool CountDone(int limit = 2000) {
        return game.RunUntil([&] { return report().isEnd; }, limit);
    }
};
