// The map reads the next mission before it commits to it: a bad file is reported on stderr and in the
// pop-up panel, and the map stays as it was; a damaged route file is reported and the missions are set
// in a row.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ads/admob.h"
#include "assets_copy.h"
#include "core/screen_info.h"
#include "game_fixture.h"
#include "platform/assets.h"
#include "platform/report.h"

namespace {

// Runs the game on a private copy of its content, so that a test can damage a file and see what
// the map does. A test edits the copy, calls Start, presses the start button, then checks the
// pop-up text, the captured reports and the game's state. One test spoils the file only after the
// press, which covers the second reading of a mission, during the fade. Contents reads a whole
// file to compare the save before and after; a file that cannot be opened gives an empty string.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game on a copy of its content, with its save in that folder.
struct MapOnCopy : ::testing::Test {
    // Declared first because store builds its path from copy.path, and members are initialised in
    // the order of their declaration.
    AssetsCopy copy;
    fm::PreferencesStore store{copy.path / "prefs.json"};
    std::unique_ptr<Game> game;

    void SetUp() override { fm::SetAssetsFolder(copy.path); }
    void TearDown() override {
        // The game goes before the folder is switched back, so it never runs on the shipped
        // content.
        game.reset();
        fm::SetAssetsFolder(FM_ASSET_DIR);
    }
    // Kept out of SetUp so that a test can spoil a file before the game reads it.
    void Start() {
        game = std::make_unique<Game>(store);
        game->StartToMap();
    }
    GameManager& gm() { return game->gm(); }
    std::string PopUp() {
        fm::SceneObject* info = game->engine.FindShown("screenInfo");
        return info ? info->GetComponent<ScreenInfo>()->myTxt->text : "";
    }
};

TEST_F(MapOnCopy, ABadMissionShowsItsProblemAndChangesNothing) {
    // Two problems in one file: the panel quotes the first and counts the other, while the log
    // must hold both.
    copy.Write("missions/stage_2.json", R"({"theme": "fields", "stopLine": 40, "hero": {"x": -7},
        "enemies": [{"kind": "E_Base", "x": 10, "hp_level": -1}, {"kind": "En_99", "x": 12}]})");
    Start();
    gm().curLevel = 2;
    gm().language = "EN";
    gm().freeExp = gm().max_enemies = gm().cur_enemies = 4;
    gm().camPosX = 3;
    // Saving here, with a frame after it, leaves nothing pending, so a later change in the store
    // or its file comes from the press.
    gm().SaveData();
    game->Frames(1);
    ASSERT_FALSE(store.Changed());
    const std::string saved = Contents(store.File());

    fm::ReportCapture log;
    game->Tap("ScreenMap.StartLevel");
    game->Frames(90);

    EXPECT_EQ(PopUp(),
              "Mission 2 cannot start:\n"
              "stage_2.json: enemies[0].hp_level: -1 is out of range (more than 0 and at most 100)\n"
              "(and 1 more in the log)");
    ScreenInfo& info = *game->engine.FindShown("screenInfo")->GetComponent<ScreenInfo>();
    // Copied now, because the next message sets the size of this same label again.
    const float small = info.myTxt->fontSize;
    gm().ShowPopInfo("Short");
    EXPECT_GT(info.myTxt->fontSize, small) << "a long message is set smaller to stay on the panel";
    EXPECT_TRUE(log.Has("enemies[0].hp_level: -1 is out of range")) << log.text();
    EXPECT_TRUE(log.Has("enemies[1].kind: unknown kind \"En_99\"")) << log.text();
    EXPECT_EQ(game->scene(), "Map");
    EXPECT_EQ(gm().sceenName, "Map") << "no transition started";
    EXPECT_EQ(gm().blackScreen->color.a, 0.0f) << "no fade to black";
    EXPECT_FALSE(gm().isFromBattle);
    EXPECT_FALSE(gm().isPlay);
    // 4 + 4 + 4, as set before the press.
    EXPECT_EQ(gm().freeExp + gm().max_enemies + gm().cur_enemies, 12);
    EXPECT_EQ(gm().camPosX, 3.0f);
    EXPECT_EQ(gm().curLevel, 2);
    EXPECT_FALSE(store.Changed());
    EXPECT_EQ(Contents(store.File()), saved) << "nothing saved changes";

    // Mended, the same press starts the mission.
    game->Tap("ScreenInfo.Close");
    // The bad file is still in place, and copy_file fails on an existing target without
    // overwrite_existing.
    std::filesystem::copy_file(std::filesystem::path(FM_ASSET_DIR) / "missions" / "stage_2.json",
                               copy.path / "missions" / "stage_2.json",
                               std::filesystem::copy_options::overwrite_existing);
    game->Tap("ScreenMap.StartLevel");
    EXPECT_TRUE(gm().isFromBattle);
    EXPECT_TRUE(game->RunUntil([&] { return game->scene() == "Stage_2"; }, 120));
}

TEST_F(MapOnCopy, AFileThatGoesBadDuringTheFadeLeadsBackToTheMap) {
    Start();
    gm().curLevel = 1;
    gm().language = "EN";
    const int adverts = Admob::instance->numAd;
    game->Tap("ScreenMap.StartLevel");
    ASSERT_EQ(gm().sceenName, "Stage_1");
    // The press has already accepted the good file. This one is valid JSON but lacks the required
    // keys, and theme is the first to be missed.
    copy.Write("missions/stage_1.json", "{}");
    fm::ReportCapture log;
    // The map can still be the current scene while the fade runs, so the wait also asks for
    // Settled().
    ASSERT_TRUE(game->RunUntil([&] { return game->scene() == "Map" && game->Settled(); }, 600));
    EXPECT_TRUE(log.Has("theme: missing")) << log.text();
    // Searching backwards from position 0 matches only at the very start, so the rest of the
    // message is left open.
    EXPECT_EQ(PopUp().rfind("Mission 1 cannot start:\nstage_1.json: theme: missing", 0), 0u) << PopUp();
    EXPECT_FALSE(gm().isPlay);
    EXPECT_FALSE(gm().isFromBattle);
    EXPECT_EQ(Admob::instance->numAd, adverts) << "no return from a battle is counted";
    EXPECT_EQ(game->engine.FindByName("Player"), nullptr) << "no battle was built";
}

TEST_F(MapOnCopy, TheMessageFollowsTheLanguage) {
    std::filesystem::remove(copy.path / "missions" / "stage_0.json");
    Start();
    gm().language = "RU";
    fm::ReportCapture log;
    game->Tap("ScreenMap.StartLevel");
    // The heading follows the language; the problem under it stays in English.
    EXPECT_EQ(PopUp(),
              "Миссия 0 не может начаться:\nstage_0.json: cannot be read (No such file or directory)");
    EXPECT_EQ(game->scene(), "Map");
}

// A megabyte of lists within lists, in the route or in the next mission: one line each, read at once.
TEST_F(MapOnCopy, AHugelyNestedRouteOrMissionIsOneProblemLine) {
    const std::string deep(1'000'000, '[');
    copy.Write("art/Map/route.json", deep);
    copy.Write("missions/stage_0.json", deep);
    fm::ReportCapture log;
    Start();
    gm().language = "EN";
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries()[0].where, (copy.path / "art/Map/route.json").string());
    EXPECT_EQ(log.entries()[0].problem, "has lists and objects nested more than 100 deep; it is not read");
    EXPECT_TRUE(log.Has("the missions are set in a row instead")) << log.text();
    game->Tap("ScreenMap.StartLevel");
    EXPECT_EQ(PopUp(),
              "Mission 0 cannot start:\nstage_0.json: has lists and objects nested more than 100 deep; "
              "it is not read");
    EXPECT_EQ(game->scene(), "Map");
    EXPECT_EQ(log.entries().size(), 3u) << log.text();
}

TEST_F(MapOnCopy, AMissionThatPlacesTooMuchCannotStart) {
    std::string bosses;
    for (int i = 0; i < 11; ++i)
        bosses += R"(, {"kind": "Boss", "x": 30, "points": [[30, 1], [32, 2], [28, 1], [31, 2], [29, 1]]})";
    copy.Write("missions/stage_0.json", R"({"theme": "fields", "stopLine": 70, "hero": {"x": -7},
        "enemies": [{"kind": "E_Base", "x": 10})" +
                                            bosses + "]}");
    Start();
    gm().language = "EN";
    fm::ReportCapture log;
    game->Tap("ScreenMap.StartLevel");
    EXPECT_EQ(PopUp(),
              "Mission 0 cannot start:\nstage_0.json: enemies[11].kind: more \"Boss\" than a mission places "
              "(at most 10)");
    EXPECT_EQ(log.entries().size(), 1u) << log.text();
    game->Frames(60);
    EXPECT_EQ(game->scene(), "Map");
}

TEST_F(MapOnCopy, ADamagedRouteIsReportedAndTheMissionsStandInARow) {
    copy.Write("art/Map/route.json", R"({"points": [[10, 20], [30, "40"]], "colour": 1})");
    // Opened before Start, because the route is read and reported while the game starts.
    fm::ReportCapture log;
    Start();
    EXPECT_TRUE(log.Has("points: has 2 entries; it should have 20")) << log.text();
    EXPECT_TRUE(log.Has("colour: unknown key")) << log.text();
    EXPECT_TRUE(log.Has("the missions are set in a row instead")) << log.text();
    // Button 0 is the yardstick: the others must share its height and stand to its right.
    const fm::Vec3 first = game->engine.FindByName("btnsArr0")->position();
    for (int n = 1; n < 20; ++n) {
        const fm::Vec3 p = game->engine.FindByName("btnsArr" + std::to_string(n))->position();
        EXPECT_EQ(p.y, first.y) << n;
        EXPECT_GT(p.x, first.x) << n;
    }
}

}  // namespace
