// Start-up and scene transitions: the loading steps, the black image's timeline, the single instances and
// the guards of the screens.
#include "core/screen_loader.h"

#include <algorithm>
#include <vector>

#include "battle/level_manager.h"
#include "core/screen_info.h"
#include "game_fixture.h"
#include "menus/screen_end.h"
#include "menus/screen_map.h"
#include "menus/screen_shop.h"
#include "menus/screen_upgrade.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Tweens and routines land on frame boundaries: allow one frame and a half either side of an instant.
constexpr float kSlack = 1.5f * kFrame;

int Count(const fm::Engine& engine, const std::string& name) {
    auto all = engine.AllObjects();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](auto* o) { return o->name == name; }));
}

TEST(Loader, TheSliderStepsEveryTenthOfASecondThenTheMapFadesIn) {
    fm::PreferencesStore store;
    Game game(store);
    ASSERT_TRUE(game.engine.StartIn("Loader"));
    auto* slider = game.engine.FindShown("slider")->GetComponent<fm::Slider>();
    ASSERT_NE(slider, nullptr);

    std::vector<std::pair<float, float>> steps;  // (time, value) at each new value
    float start = -1;                            // when the transition began
    while (start < 0 && game.now() < 3) {
        game.Frames(1);
        if (steps.empty() || steps.back().second != slider->value())
            steps.push_back({game.now(), slider->value()});
        if (game.gm().blackScreen->object().activeSelf()) start = game.now();
    }
    ASSERT_EQ(steps.size(), 6u);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_FLOAT_EQ(steps[i].second, expected[i]);
        if (i > 0) {
            EXPECT_NEAR(steps[i].first - steps[i - 1].first, 0.1f, kSlack) << "step " << i;
        }
    }
    ASSERT_GT(start, 0) << "the transition never began";
    EXPECT_NEAR(start - steps.back().first, 0.1f, kSlack);
    EXPECT_EQ(game.gm().sceenName, "Map");

    // Fully black from 0.5 s to 1.5 s after it began, clear from 2.0 s, the menu music starting then.
    const fm::Image& black = *game.gm().blackScreen;
    const fm::AudioSource& music = *game.sm().musicSource;
    while (game.now() < start + 2.5f) {
        game.Frames(1);
        const float t = game.now() - start;
        if (t < 0.5f - kSlack) {
            EXPECT_LT(black.color.a, 1.0f) << t;
            EXPECT_EQ(game.scene(), "Loader") << t;
        } else if (t > 0.5f + kSlack && t < 1.5f - kSlack) {
            EXPECT_EQ(black.color.a, 1.0f) << t;
            EXPECT_EQ(game.scene(), "Map") << t;
            EXPECT_TRUE(black.CatchesPresses());
        }
        if (t < 2.0f - kSlack) {
            EXPECT_FALSE(music.IsPlaying()) << t;
        }
        if (t > 2.0f + kSlack) {
            EXPECT_EQ(black.color.a, 0.0f) << t;
            EXPECT_TRUE(music.IsPlaying()) << t;
            EXPECT_EQ(game.sm().musName, 0);
        }
    }
    EXPECT_EQ(game.ClipOn(game.sm().musicSource), "00_menu_music.wav");
    EXPECT_TRUE(black.object().activeSelf()) << "it stays shown, clear";
    EXPECT_FALSE(black.CatchesPresses());
}

// From the map: black from 0.5 s to `time` + 1 s, clear at `time` + 1.5 s, and then the scene's music.
TEST(Loader, EveryTransitionKeepsItsTimelineAndStartsTheMusicOfItsScene) {
    struct Case {
        const char* scene;
        float time;
        int music;
    } cases[] = {
        {"Ammo", 0.2f, 0}, {"Upgrade", 0.2f, 0}, {"Stage_3", 0.4f, 1}, {"End", 0.5f, 1}, {"Map", 0.5f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        fm::PreferencesStore store;
        Game game(store);
        game.StartToMap();
        GameManager& gm = game.gm();
        const fm::Image& black = *gm.blackScreen;
        const fm::AudioSource& music = *game.sm().musicSource;
        const float start = game.now();
        gm.TransitionToScene(c.scene, c.time);
        bool restarted = false;
        // Only the music source counts: a battle's shots may sound while the screen is still black.
        auto musicPlays = [&] { return game.backend.silentAudio().plays(music.channel()); };
        int plays = musicPlays();
        while (game.now() < start + c.time + 2.0f) {
            game.Frames(1);
            const float t = game.now() - start;
            if (t > 0.5f + kSlack && t < c.time + 1.0f - kSlack) {
                EXPECT_EQ(black.color.a, 1.0f) << t;
                EXPECT_EQ(game.scene(), c.scene) << t;
            }
            if (t > c.time + 1.0f + kSlack && t < c.time + 1.5f - kSlack) {
                EXPECT_GT(black.color.a, 0.0f) << "fades over half a second: " << t;
                EXPECT_LT(black.color.a, 1.0f) << t;
            }
            if (musicPlays() != plays) {
                EXPECT_GT(t, c.time + 1.5f - kSlack) << "music before the screen cleared";
                restarted = true;
                plays = musicPlays();
            }
            if (t > c.time + 1.5f + kSlack) {
                EXPECT_EQ(black.color.a, 0.0f) << t;
            }
        }
        EXPECT_TRUE(restarted) << "the music starts again, even the same clip";
        EXPECT_EQ(game.sm().musName, c.music);
        EXPECT_TRUE(music.IsPlaying());
        EXPECT_GT(music.volume(), 0.0f);
    }
}

// Started by a button inside a frame, a transition keeps its timeline to the frame: the scene comes
// 30 frames (0.5 s) after the press, the music 0.4 + 1.5 s after it, not a frame early.
TEST(Loader, AButtonsTransitionKeepsItsTimelineToTheFrame) {
    fm::PreferencesStore store;
    Game game(store);
    game.StartToMap();
    game.Tap("ScreenMap.StartLevel");  // clicked in the second of its frames
    const uint64_t pressed = game.engine.clock().frame;
    ASSERT_EQ(game.gm().sceenName, "Stage_0");
    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Stage_0"; }, 100));
    EXPECT_EQ(game.engine.clock().frame - pressed, 30u);
    ASSERT_TRUE(game.RunUntil([&] { return game.Settled(); }, 200));
    EXPECT_EQ(game.engine.clock().frame - pressed, 114u);
}

TEST(Loader, ANewerTransitionBeforeTheLoadSendsBothLoadsToItsScene) {
    fm::PreferencesStore store;
    Game game(store);
    game.StartToMap();
    game.gm().TransitionToScene("Ammo", 0.2f);
    game.Frames(10);
    game.gm().TransitionToScene("Upgrade", 0.2f);
    std::vector<std::string> visited;
    for (int i = 0; i < 200; ++i) {
        game.Frames(1);
        if (visited.empty() || visited.back() != game.scene()) visited.push_back(game.scene());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Map", "Upgrade"}));
}

TEST(Loader, ASecondLoaderKeepsTheOneGameManagerAndItsState) {
    fm::PreferencesStore store;
    Game game(store);
    game.StartToMap();
    GameManager* first = GameManager::instance;
    SoundManager* sound = SoundManager::instance;
    first->cur_money = 123;  // battle state: never saved, never reloaded
    first->total_money = 900;
    first->SaveData();

    game.engine.LoadScene("Loader");
    game.Frames(2);
    EXPECT_EQ(game.scene(), "Loader");
    EXPECT_EQ(GameManager::instance, first);
    EXPECT_EQ(SoundManager::instance, sound);
    EXPECT_EQ(Count(game.engine, "GameManager"), 1);
    EXPECT_EQ(Count(game.engine, "SoundManager"), 1);
    EXPECT_EQ(Count(game.engine, "blackScreen"), 1);
    EXPECT_EQ(Count(game.engine, "screenInfo"), 1);

    ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Map" && game.Settled(); }));
    EXPECT_EQ(GameManager::instance, first);
    EXPECT_EQ(first->cur_money, 123);
    EXPECT_EQ(first->total_money, 900);
    EXPECT_EQ(Count(game.engine, "GameManager"), 1);
}

template <class Screen>
fm::Script* ScreenIn(const Game& game, const char* name) {
    fm::SceneObject* o = game.engine.FindShown(name);
    return o ? o->GetComponent<Screen>() : nullptr;
}

TEST(Loader, AGuardedSceneOpenedFirstGoesThroughLoaderToTheMap) {
    struct Case {
        const char* scene;
        fm::Script* (*screen)(const Game&);
    } cases[] = {
        {"Map", [](const Game& g) { return ScreenIn<ScreenMap>(g, "ScreenMap"); }},
        {"Ammo", [](const Game& g) { return ScreenIn<ScreenUpgrade>(g, "ScreenUpgrade"); }},
        {"Upgrade", [](const Game& g) { return ScreenIn<ScreenShop>(g, "ScreenShop"); }},
        {"Stage_0", [](const Game& g) { return ScreenIn<LevelManager>(g, "LevelManager"); }},
        {"Stage_19", [](const Game& g) { return ScreenIn<LevelManager>(g, "LevelManager"); }},
        {"End", [](const Game& g) { return ScreenIn<ScreenEnd>(g, "ScreenEnd"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        fm::PreferencesStore store;
        Game game(store);
        ASSERT_TRUE(game.engine.StartIn(c.scene));
        EXPECT_EQ(GameManager::instance, nullptr);
        fm::Script* screen = c.screen(game);
        ASSERT_NE(screen, nullptr) << "the scene carries its screen's guard";
        EXPECT_FALSE(screen->enabled) << "the guarded screen does nothing else";
        game.Frames(1);
        EXPECT_EQ(game.scene(), "Loader") << "straight to Loader, without a fade";
        ASSERT_TRUE(game.RunUntil([&] { return game.scene() == "Map" && game.Settled(); }));
        // With the state built, the map's own guard lets it be.
        fm::Script* map = ScreenIn<ScreenMap>(game, "ScreenMap");
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(map->enabled);
        game.Frames(30);
        EXPECT_EQ(game.scene(), "Map");
    }
}

TEST(Loader, EveryGameSceneIsRegistered) {
    fm::PreferencesStore store;
    Game game(store);
    for (const char* scene : {"Loader", "Map", "Ammo", "Upgrade", "End"})
        EXPECT_TRUE(game.engine.HasScene(scene));
    for (int n = 0; n < 20; ++n) EXPECT_TRUE(game.engine.HasScene("Stage_" + std::to_string(n))) << n;
    EXPECT_FALSE(game.engine.HasScene("Stage_20"));
}

}  // namespace
