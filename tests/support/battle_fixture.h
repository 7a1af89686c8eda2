// The game started up to the map, then a battle: one built on the real battlefield with the figures a
// test places, or a shipped mission entered as the map's attack button enters it; and what the tests of
// the battle, its figures, its abilities and its screens look at.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/debris.h"
#include "battle/level_manager.h"
#include "battle/player.h"
#include "battle/pool.h"
#include "content/battlefield.h"
#include "enemies/e_base.h"
#include "game_fixture.h"
#include "menus/report_screen.h"
#include "menus/tutorial_screen.h"

struct BattleFixture : ::testing::Test {
    fm::PreferencesStore store;
    Game game{store};

    void SetUp() override { game.StartToMap(); }

    GameManager& gm() { return game.gm(); }
    LevelManager& lm() { return *gm().LM; }
    Player& hero() { return *gm().player; }
    Pool& pool() { return *gm().pool; }

    // Mission `n` with its counters cleared and the battle running, as the map's attack button starts it.
    void Enter(int n) {
        gm().curLevel = n;
        gm().isPlay = true;
        gm().freeExp = gm().max_enemies = gm().cur_enemies = gm().cur_money = 0;
        game.engine.LoadScene("Stage_" + std::to_string(n));
        game.Frames(2);
        ASSERT_EQ(game.scene(), "Stage_" + std::to_string(n));
    }
    // A battle of mission `level` on `frame`, with what `place` puts on it; it runs from the first frame,
    // as one started from the map's attack button does.
    void Start(std::function<void(LevelManager&)> place, fm::BattlefieldFrame frame = {}, int level = 1) {
        GameManager& g = gm();
        g.curLevel = level;
        g.isPlay = true;
        g.freeExp = g.max_enemies = g.cur_enemies = 0;
        g.camPosX = 0;
        game.engine.RegisterScene("TestBattle", [place, frame] { place(fm::BuildBattlefield(frame)); });
        game.engine.LoadScene("TestBattle");
        game.Frames(2);
    }
    // The hero at x 0 and enemies at these x, with these multipliers.
    struct Foe {
        float x;
        float hp_level = 1, dam_level = 0, delay = 5;
    };
    void StartWith(std::vector<Foe> foes, fm::BattlefieldFrame frame = {}, int level = 1,
                   bool withHero = true) {
        Start(
            [foes, withHero](LevelManager& lm) {
                if (withHero) fm::PlaceHero(lm, {0, 0, 0});
                for (const Foe& f : foes)
                    fm::PlacePlainEnemy({.at = {f.x, -1.86f, -4},
                                         .hp_level = f.hp_level,
                                         .dam_level = f.dam_level,
                                         .delay = f.delay});
            },
            frame, level);
    }

    // Every enemy still in the scene, in creation order.
    std::vector<E_Base*> Enemies() {
        std::vector<E_Base*> out;
        for (fm::SceneObject* o : game.engine.FindAllWithTag("Enemy"))
            if (auto* e = o->GetComponent<E_Base>()) out.push_back(e);
        return out;
    }
    void Seconds(float s) { game.Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // The object of that name; a test that needs it asserts it is there.
    fm::SceneObject* Find(const std::string& name) { return game.engine.FindByName(name); }
    bool Shown(const std::string& name) {
        fm::SceneObject* o = game.engine.FindByName(name);
        return o && o->activeInHierarchy();
    }
    float timeScale() const { return game.engine.clock().timeScale; }

    // The report panel.
    ReportScreen& report() { return *Find("report")->GetComponent<ReportScreen>(); }
    // A press on the report's area, anywhere: its middle.
    void TapReport() { game.Tap("report"); }
    // Runs frames until the report's count is done; false if it never was.
    bool CountDone(int limit = 2000) {
        return game.RunUntil([&] { return report().isEnd; }, limit);
    }
    // The count is done and the report's first second, in which it takes no tap, is over.
    bool ReadyForTap(int limit = 2000) {
        return CountDone(limit) &&
               game.RunUntil(
                   [&] { return fm::Time::unscaledTime() - report().shownAt >= ReportScreen::kTapGuard; },
                   limit);
    }
    // Copies of a pool list that are in use.
    static int InUse(const std::vector<fm::Ref<fm::SceneObject>>& list) {
        int n = 0;
        for (const auto& o : list)
            if (o && o->activeSelf()) ++n;
        return n;
    }
    // The clip that the sound manager's last PlaySound started.
    std::string LastSound() {
        SoundManager& sm = game.sm();
        const int last = sm.id == 1 ? 4 : sm.id - 1;
        const fm::Ref<fm::AudioSource>* channels[] = {&sm.channel_1, &sm.channel_2, &sm.channel_3,
                                                      &sm.channel_4};
        return game.ClipOn(*channels[last - 1]);
    }
    std::string Clip(int id) { return game.sm().audioArr[static_cast<size_t>(id)]->name; }
    std::string Clip(Sound s) { return Clip(SoundId(s)); }
};
