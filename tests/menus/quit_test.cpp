// Quitting keeps all progress: every purchase in either shop, and the whole of a mission's report, are in
// the file on disk from the end of the frame they happen in. Quit (the quit script line, a closed window,
// SIGTERM: the run ends and the store is flushed) or be killed at any moment, and the file holds the
// progress from before or all of it after, never a part and never a thing twice; all of it as soon as
// the press (or the report's opening) has landed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "battle/level_manager.h"
#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;
using Saved = std::map<std::string, fm::PreferencesStore::Value>;

// Mission 5 reached, money and stars to spend; the prices stored are those the equipment rows show.
constexpr const char* kRich = R"({
  "ammoArr0": 2, "ammoArr1": 1, "ammoArr2": 3, "ammoArr3": 0, "ammoArr4": 0, "ammoArr5": 0,
  "curLevel": 5, "herExp": 0, "herLevel": 2, "musVolume": 0.5, "numSave": 5,
  "pricesArr0": 200, "pricesArr1": 100, "pricesArr2": 350, "pricesArr3": -1, "pricesArr4": -1,
  "pricesArr5": -1, "soundVolume": 0.5, "stars": 9, "total_money": 99999,
  "upgradeArr0": 0, "upgradeArr1": -1, "upgradeArr2": 0, "upgradeArr3": -1, "upgradeArr4": -1,
  "upgradeArr5": -1, "upgradeArr6": -1
})";

Saved Read(const fs::path& file) {
    fm::PreferencesStore store(file);
    EXPECT_EQ(store.LoadNote(), "") << "the file is whole";
    return store.Values();
}

// One frame of what the player does.
using Step = std::function<void(Game&)>;

fm::Vec2 Where(Game& g, const std::string& name) {
    fm::SceneObject* o = g.engine.FindShown(name);
    fm::Rect r;
    if (!o || !fm::CanvasRectOf(*o, r)) {
        ADD_FAILURE() << "no control " << name << " is shown";
        return {-1, -1};
    }
    return fm::CanvasScreen(g.backend.ScreenSize()).ToScreen(r.Center());
}
Step Down(std::string name) {
    return [name](Game& g) {
        g.backend.PointerDown(Where(g, name));
        g.engine.RunFrame();
    };
}
Step Up(std::string name) {
    return [name](Game& g) {
        g.backend.PointerUp(Where(g, name));
        g.engine.RunFrame();
    };
}
Step Frames(int n) {
    return [n](Game& g) {
        for (int i = 0; i < n; ++i) g.engine.RunFrame();
    };
}

// What the player does from a settled screen, a frame a step; the progress is all in after `landed`.
struct Scenario {
    const char* name;
    std::function<void(Game&)> arrive;  // to the screen the steps start on
    std::vector<Step> steps;
    size_t landed;                       // index of the step whose frame makes the change
    std::map<std::string, int> changes;  // the saved keys that change, and to what
};

void Enter(Game& g, int mission, int money, int exp) {
    GameManager& gm = g.gm();
    gm.isPlay = true;
    g.engine.LoadScene("Stage_" + std::to_string(mission));
    g.Frames(2);
    ASSERT_EQ(g.scene(), "Stage_" + std::to_string(mission));
    gm.max_enemies = 12;
    gm.cur_enemies = 3;
    gm.cur_money = money;
    gm.freeExp = exp;
}

// The opening of the report as the hero's win makes it, in a frame of the battle.
Step Won() {
    return [](Game& g) {
        g.gm().isStageComplete = true;
        g.gm().LM->OpenRepotr();
        g.engine.RunFrame();
    };
}

std::vector<Scenario> Scenarios() {
    auto open = [](const char* button, const char* scene) {
        return [=](Game& g) {
            g.Tap(button);
            ASSERT_TRUE(g.RunUntil([&] { return g.scene() == scene && g.Settled(); }, 300)) << scene;
        };
    };
    auto onMap = [](const char* quit) {
        return [=](Game& g) { ASSERT_TRUE(g.RunUntil([&] { return g.scene() == "Map"; }, 300)) << quit; };
    };
    return {
        {"equipment",
         open("ScreenMap.OpenAmmo", "Ammo"),
         {Frames(1), Down("AmmoPanel.Buy0"), Up("AmmoPanel.Buy0"), Frames(1), Down("ScreenUpgrade.Quit"),
          Up("ScreenUpgrade.Quit"), Frames(30), onMap("ScreenUpgrade.Quit")},
         2,
         {{"total_money", 99799}, {"ammoArr0", 3}, {"pricesArr0", 350}}},
        {"upgrade",
         open("ScreenMap.OpenUpgrade", "Upgrade"),
         {Down("BtnUpgrade5_0"), Up("BtnUpgrade5_0"), Down("DialogUpgrade.Buy"), Up("DialogUpgrade.Buy"),
          Frames(1), Down("ScreenShop.Quit"), Up("ScreenShop.Quit"), Frames(30), onMap("ScreenShop.Quit")},
         3,
         {{"stars", 8}, {"upgradeArr5", 0}}},
        // 2002 to count at level 2: 91 frames of 22, the last completing the level.
        {"report of a mission left from the pause panel",
         [](Game& g) { Enter(g, 5, 40, 2002); },
         {Down("BtnPause.Pause"), Up("BtnPause.Pause"), Down("ScreeenPause.Quit"), Up("ScreeenPause.Quit"),
          Frames(5), Frames(10), Frames(45), Frames(40), Frames(40), Down("report"), Up("report"), Frames(30),
          onMap("report")},
         3,
         {{"total_money", 100039}, {"herLevel", 3}, {"herExp", 0}, {"stars", 10}}},
        {"report of a mission won",
         [](Game& g) { Enter(g, 5, 40, 2002); },
         {Frames(1), Won(), Frames(10), Frames(50), Frames(40), Frames(10), Down("report"), Up("report"),
          Frames(30), onMap("report")},
         1,
         {{"total_money", 100039}, {"herLevel", 3}, {"herExp", 0}, {"stars", 10}, {"curLevel", 6}}},
    };
}

struct QuitTest : ::testing::Test {
    TempDir dir{"fm_quit"};
    fs::path file = dir / "prefs.json";
    Saved before, after;
    std::unique_ptr<fm::PreferencesStore> store;
    std::unique_ptr<Game> game;

    // A game started on the rich save, arrived on the scenario's first screen.
    void Start(const Scenario& s) {
        game.reset();
        store.reset();
        for (const char* leftover : {".bak", ".tmp", ".bak.tmp"}) fs::remove(file.string() + leftover);
        std::ofstream(file) << kRich;
        before = Read(file);
        after = before;
        for (const auto& [key, value] : s.changes) after[key] = value;
        store = std::make_unique<fm::PreferencesStore>(file);
        game = std::make_unique<Game>(*store);
        game->StartToMap();
        s.arrive(*game);
        ASSERT_EQ(Read(file), before) << "nothing is saved on the way";
    }
    // As the game quits: the run ends, the store is flushed at its end.
    void Quit() {
        game->engine.Quit();
        game->engine.Run();
        game.reset();
        store.reset();
    }
};

TEST_F(QuitTest, AtEveryMomentTheFileHoldsTheProgressFromBeforeOrAllOfItAfter) {
    for (const Scenario& s : Scenarios()) {
        for (size_t moment = 0; moment <= s.steps.size(); ++moment) {
            SCOPED_TRACE(std::string(s.name) + ", quit after " + std::to_string(moment) + " frames' steps");
            Start(s);
            for (size_t i = 0; i < moment; ++i) s.steps[i](*game);
            const Saved& expected = moment > s.landed ? after : before;
            EXPECT_EQ(Read(file), expected) << "as a kill leaves it";
            Quit();
            EXPECT_EQ(Read(file), expected) << "as quitting leaves it";
        }
    }
}

// The same under SIGKILL at random moments: a copy of the game forked at the scenario's first screen plays
// its steps and then goes on with frames until it is killed, somewhere in the saves or after them.
TEST_F(QuitTest, KilledAtAnyMomentTheFileHoldsTheProgressFromBeforeOrAllOfItAfter) {
    std::mt19937 random(std::random_device{}());
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(s.name);
        Start(s);
        // Tells the parent 'r' before the first step and 'l' once the landing step's frame is over.
        auto play = [&](int out) {
            const auto started = std::chrono::steady_clock::now();
            if (write(out, "r", 1) != 1) _exit(2);
            for (size_t i = 0; i < s.steps.size(); ++i) {
                s.steps[i](*game);
                if (i == s.landed && write(out, "l", 1) != 1) _exit(3);
            }
            while (std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
                game->engine.RunFrame();
            _exit(4);
        };
        // Kills a copy `delay` after it is ready (none: once it has landed, timing that); whether it
        // had landed.
        std::chrono::microseconds landing{0};
        auto round = [&](std::optional<std::chrono::microseconds> delay) -> std::optional<bool> {
            std::ofstream(file) << kRich;
            for (const char* leftover : {".bak", ".tmp", ".bak.tmp"}) fs::remove(file.string() + leftover);
            int pipe_[2];
            EXPECT_EQ(pipe(pipe_), 0) << std::strerror(errno);
            const pid_t child = fork();
            EXPECT_GE(child, 0) << std::strerror(errno);
            if (child == 0) {
                close(pipe_[0]);
                play(pipe_[1]);
            }
            close(pipe_[1]);
            char c = 0;
            const bool ready = read(pipe_[0], &c, 1) == 1 && c == 'r';
            const auto readyAt = std::chrono::steady_clock::now();
            if (delay) {
                std::this_thread::sleep_for(*delay);
            } else {
                EXPECT_EQ(read(pipe_[0], &c, 1), 1) << "never landed";
                landing = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - readyAt);
            }
            kill(child, SIGKILL);
            int status = 0;
            EXPECT_EQ(waitpid(child, &status, 0), child);
            bool landed = !delay;
            while (read(pipe_[0], &c, 1) == 1) landed = landed || c == 'l';
            close(pipe_[0]);
            if (!ready || !WIFSIGNALED(status)) {
                ADD_FAILURE() << "the copy of the game stopped by itself, status " << status;
                return std::nullopt;
            }
            return landed;
        };
        // Once to time the landing here, so that the kills fall before, in and after the saves.
        ASSERT_TRUE(round(std::nullopt));
        EXPECT_EQ(Read(file), after);
        std::uniform_int_distribution<long> delays(0, 2 * landing.count());
        for (int r = 0; r < 24; ++r) {
            const std::chrono::microseconds delay(delays(random));
            SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us in");
            const std::optional<bool> landed = round(delay);
            ASSERT_TRUE(landed);
            const Saved now = Read(file);
            if (*landed)
                EXPECT_EQ(now, after) << "landed, so all of it";
            else
                EXPECT_TRUE(now == before || now == after) << "neither the progress from before nor after";
        }
    }
}

}  // namespace
