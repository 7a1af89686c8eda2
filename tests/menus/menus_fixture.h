// The game started up to the map, with a recording advert service, and what the map tests look at.
#pragma once

#include <string>

#include "fake_adverts.h"
#include "game_fixture.h"
#include "menus/btn_level.h"
#include "menus/screen_map.h"

struct MapFixture : ::testing::Test {
    fm::PreferencesStore store;
    std::shared_ptr<FakeAdverts::Log> ads = FakeAdverts::Install(true);
    Game game{store};

    void SetUp() override { game.StartToMap(); }
    void TearDown() override { fm::SetAdverts(nullptr); }

    GameManager& gm() { return game.gm(); }
    ScreenMap& map() { return *game.engine.FindByName("ScreenMap")->GetComponent<ScreenMap>(); }
    // The object of that name; when there is none the test fails and goes on with a hidden stand-in, so
    // what it does next touches no null.
    fm::SceneObject& Named(const std::string& name) {
        if (fm::SceneObject* o = game.engine.FindByName(name)) return *o;
        ADD_FAILURE() << "no object " << name;
        fm::SceneObject& standIn = game.engine.CreateObject("missing " + name);
        standIn.SetActive(false);
        return standIn;
    }
    bool Shown(const std::string& name) {
        fm::SceneObject* o = game.engine.FindByName(name);
        return o && o->activeInHierarchy();
    }
    // The map entered afresh, as any screen's way back to it would.
    void Reopen() {
        game.engine.LoadScene("Map");
        game.Frames(2);
    }
    // Back on the map after a battle: the report's tap moves there with the flag set.
    void ReturnFromBattle() {
        gm().isFromBattle = true;
        Reopen();
    }
    void WaitForTransition() {
        ASSERT_TRUE(game.RunUntil([&] { return game.Settled(); }, 400)) << "the transition never ended";
    }
};
