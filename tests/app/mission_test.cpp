// --mission N: the battle started as the attack button starts it, in range and not, with a file that has
// problems; and --watch, in this process, starting it again on a saved change and refusing a broken one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "app_fixture.h"
#include "assets_copy.h"
#include "battle/level_manager.h"
#include "core/game_manager.h"
#include "core/screen_info.h"
#include "core/state_dump.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/report.h"
#include "platform/ui.h"

namespace {

namespace fs = std::filesystem;

TEST_F(App, AMissionStartsAsTheAttackButtonStartsIt) {
    for (int mission : {0, 5, 19}) {
        SCOPED_TRACE(mission);
        const Result r = Run(
            {"--mission", std::to_string(mission), "--frames", "420", "--dump-state", At("end.json")}, false);
        ASSERT_EQ(r.code, 0) << r.err;
        const nlohmann::json end = Json("end.json");
        EXPECT_EQ(end["scene"], "Stage_" + std::to_string(mission));
        EXPECT_EQ(end["curLevel"], mission);
        EXPECT_EQ(end["isPlay"], true);
        EXPECT_EQ(end["isFromBattle"], true) << "the way back counts towards an advert, as after an attack";
        EXPECT_EQ(end["timeScale"], 1.0);
        EXPECT_FALSE(end["enemies"].empty());
        EXPECT_FALSE(fs::exists(At("home/data")))
            << "a new game in memory: the player's saves are not touched";
    }
}

TEST_F(App, AMissionWithProblemsStartsNothingAndNamesThem) {
    AssetsCopy copy;
    copy.Write("missions/stage_4.json", R"({"theme": "moon", "stopLine": 40, "hero": {"x": -7},
        "enemies": [{"kind": "E_Base", "x": 12, "delay": 0}]})");
    std::filesystem::remove(copy.path / "missions" / "stage_6.json");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::vector<std::string> says;
    } cases[] = {
        {{"--mission", "4", "--assets", copy.path.string()},
         1,
         {"forward-march: stage_4.json: theme: ", "\"moon\"",
          "stage_4.json: enemies[0].delay: 0 is out of range", "mission 4 cannot start (2 problems)"}},
        {{"--mission", "6", "--assets", copy.path.string()},
         1,
         {"stage_6.json: cannot be read", "mission 6 cannot start (1 problem)"}},
        // The author's own copy plays when it is good.
        {{"--mission", "5", "--assets", copy.path.string(), "--frames", "5"}, 0, {}},
        {{"--mission", "20"}, 2, {"--mission wants a whole number from 0 to 19, not \"20\""}},
        {{"--mission", "x"}, 2, {"--mission wants a whole number from 0 to 19, not \"x\""}},
        {{"--watch", "--frames", "5"}, 2, {"--watch watches the file of --mission N"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Result r = Run(c.args, false);
        EXPECT_EQ(r.code, c.code) << r.err;
        for (const std::string& part : c.says) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    }
    // Watched, a file with problems waits on the map, with the problem in its pop-up, for a good save.
    const Result r = Run({"--mission", "4", "--watch", "--assets", copy.path.string(), "--frames", "300",
                          "--dump-state", At("end.json")},
                         false);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json("end.json")["scene"], "Map");
    EXPECT_NE(r.err.find("stage_4.json: enemies[0].delay"), std::string::npos) << r.err;
}

TEST_F(App, AnUnknownSceneListsTheScenesThereAre) {
    for (const char* name : {"Stage_20", "map", "Nowhere"}) {
        const Result r = Run({"--scene", name});
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find(std::string("--scene: no scene is named \"") + name +
                             "\"; the scenes are Ammo, Demo, End, Loader, Map, Stage_0 … Stage_19, Upgrade"),
                  std::string::npos)
            << r.err;
    }
}

// --watch in this process: the real start-up, the frames run one by one and the file changed between them.
class Watch : public ::testing::Test {
  protected:
    AssetsCopy copy;
    const fs::path file = copy.path / "missions" / "stage_3.json";
    const fs::path before = fm::AssetsFolder();
    std::unique_ptr<AppRun> app;

    void TearDown() override {
        app.reset();
        fm::SetAssetsFolder(before);
    }
    static std::string Layout(std::initializer_list<float> enemies) {
        std::string list;
        for (float x : enemies)
            list += std::string(list.empty() ? "" : ", ") + R"({"kind": "E_Base", "x": )" +
                    std::to_string(x) + "}";
        return R"({"theme": "fields", "stopLine": 80, "hero": {"x": -7}, "enemies": [)" + list + "]}";
    }
    void Save(const std::string& text) const { std::ofstream(file, std::ios::trunc) << text; }
    // Frames until `done` holds; false after `most`.
    bool RunUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            if (!app->Frame()) return false;
        }
        return done();
    }
    std::vector<double> EnemiesX() const {
        std::vector<double> xs;
        const nlohmann::json state = DumpState();
        for (const auto& e : state.value("enemies", nlohmann::json::array()))
            xs.push_back(e["x"].get<double>());
        return xs;
    }
    bool InBattle() const {
        return app->engine()->sceneName() == "Stage_3" && !TransitionShowing() &&
               GameManager::instance->isPlay;
    }
    bool PopUpShown() const {
        const GameManager* gm = GameManager::instance;
        return gm && gm->screenInfo && gm->screenInfo->object().activeInHierarchy();
    }
};

TEST_F(Watch, ASavedChangeRestartsTheBattleOnTheNewLayoutAndABrokenOneIsShown) {
    Save(Layout({50}));
    const std::vector<std::string> args = {"--headless", "--mission", "3",
                                           "--watch",    "--assets",  copy.path.string()};
    const CommandLine line = ParseCommandLine(args);
    ASSERT_TRUE(line.ok()) << line.error;
    fm::ReportCapture log;
    app = std::make_unique<AppRun>(AppSetup::From(line.options, {}), "forward-march");
    for (auto step :
         {&AppRun::Content, &AppRun::Inputs, &AppRun::OpenBackend, &AppRun::Preferences, &AppRun::Drivers})
        ASSERT_FALSE((*app.*step)().has_value()) << log.text();

    ASSERT_TRUE(RunUntil([&] { return InBattle(); }, 900)) << log.text();
    EXPECT_EQ(EnemiesX(), std::vector<double>{50});
    for (int i = 0; i < 60; ++i)
        app->Frame();  // the battle goes on a second; an untouched file restarts nothing
    EXPECT_EQ(EnemiesX(), std::vector<double>{50});

    // A save: the battle starts again on the new layout within a second (60 frames).
    Save(Layout({55, 61.5f}));
    ASSERT_TRUE(RunUntil([&] { return EnemiesX() == std::vector<double>{55, 61.5}; }, 60)) << log.text();
    EXPECT_TRUE(log.Has("saved: the battle starts again on the new layout")) << log.text();
    ASSERT_TRUE(RunUntil([&] { return InBattle() && GameManager::instance->LM; }, 5));
    const fm::Ref<LevelManager> battle = GameManager::instance->LM;

    // A broken save: the problem is on the screen and in the log, and the battle goes on as it was.
    log.Clear();
    Save(
        R"({"theme": "fields", "stopLine": 80, "hero": {"x": -7}, "enemies": [{"kind": "E_Bass", "x": 60}]})");
    ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 60)) << log.text();
    EXPECT_TRUE(log.Has("enemies[0].kind: unknown kind \"E_Bass\"")) << log.text();
    EXPECT_NE(GameManager::instance->screenInfo->myTxt->text.find("Mission 3 cannot start"),
              std::string::npos);
    for (int i = 0; i < 60; ++i) app->Frame();
    EXPECT_TRUE(InBattle());
    EXPECT_EQ(EnemiesX(), (std::vector<double>{55, 61.5})) << "the last good layout stays";
    EXPECT_TRUE(battle && battle.get() == GameManager::instance->LM.get()) << "and was not started again";

    // Half a file, as an editor may leave it for a moment, is only a problem until the save is whole.
    Save(Layout({70}).substr(0, 30));
    for (int i = 0; i < 30; ++i) app->Frame();
    Save(Layout({70}));
    ASSERT_TRUE(RunUntil([&] { return EnemiesX() == std::vector<double>{70}; }, 60)) << log.text();
    EXPECT_FALSE(PopUpShown()) << "the mended file takes the problem off the screen";
    EXPECT_TRUE(InBattle());

    // After the battle, on the map, a save starts the mission again too.
    GameManager::instance->isPlay = false;
    ASSERT_TRUE(app->engine()->LoadScene("Map"));
    ASSERT_TRUE(RunUntil([&] { return app->engine()->sceneName() == "Map"; }, 5));
    Save(Layout({52, 54}));
    ASSERT_TRUE(RunUntil([&] { return InBattle() && EnemiesX().size() == 2; }, 60)) << log.text();
    EXPECT_EQ(GameManager::instance->curLevel, 3);
    EXPECT_EQ(app->ExitCode(), 0) << log.text();
}

}  // namespace
