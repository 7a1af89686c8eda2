// forward-march --headless as automation drives it: --script, --dump-state, the exit codes of bad options
// and failing script lines, and a damaged save that must start a new game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the headless game as a process of its own and judges it from outside, by its exit code, its
// output and the JSON it leaves. A test first writes a script, a save or some odd file into its
// scratch folder, then runs the game, and checks the code before it reads a dump, which a failed
// run may not have written. The codes are 0 for a good run, 1 for a state that cannot be written,
// 2 for bad options or unusable files named by them, 3 for a script line and 4 for progress that
// was not stored.
TEST_F(App, AScriptDrivesTheRunAndDumpsTheStateOnItsFrames) {
    Write("run.txt",
          "# start-up, a press on the loading bar, then the map\n"
          "wait 0.5\n"
          "press slider   # down now, up next frame\n"
          "frames 2\n"
          "dump " +
              At("mid.json") +
              "\n"
              "\n"
              "wait 2.2\n"
              "quit\n");
    const Result r = Run({"--script", At("run.txt"), "--dump-state", At("end.json"), "--lang", "ru"});
    ASSERT_EQ(r.code, 0) << r.err;

    // 30 frames of waiting, the press and its release, two frames: the dump sees the end of frame 33.
    const nlohmann::json mid = Json("mid.json");
    EXPECT_EQ(mid["scene"], "Loader");
    EXPECT_EQ(mid["frame"], 33);
    const nlohmann::json end = Json("end.json");
    EXPECT_EQ(end["scene"], "Map");
    // 2.2 s are 132 frames, which brings frame 33 to 165, and the run ends with one frame more.
    EXPECT_EQ(end["frame"], 166);
    // Game time is the frame number over 60, however long the run really took, so a slow machine
    // gives the same figures.
    EXPECT_NEAR(end["time"].get<double>(), 166 / 60.0, 1e-6);
    EXPECT_EQ(end["timeScale"], 1.0);
    EXPECT_EQ(end["language"], "RU");
    EXPECT_EQ(end["curLevel"], 0);
    // -1 is an upgrade not yet bought, so a new game owns the first and the third.
    EXPECT_EQ(end["upgradeArr"], nlohmann::json({0, -1, 0, -1, -1, -1, -1}));
    EXPECT_EQ(end["isPlay"], false);
    EXPECT_EQ(end["musName"], 0);
    EXPECT_GT(end["musicVolume"].get<double>(), 0.0);
    // Only the presence of these keys is checked, spelling included: whoever reads a dump looks
    // them up by name, so a renamed key must fail here.
    for (const char* key : {"sceenName",
                            "soundVolume",
                            "musVolume",
                            "numSave",
                            "groundY",
                            "camPosX",
                            "deltaX",
                            "playerPos",
                            "isChange",
                            "isMachine",
                            "isStageComplete",
                            "isFromBattle",
                            "ammoArr",
                            "pricesArr",
                            "total_money",
                            "cur_money",
                            "stars",
                            "herLevel",
                            "herExp",
                            "freeExp",
                            "num_ammo",
                            "max_enemies",
                            "cur_enemies",
                            "priceSet_1",
                            "gun_delay",
                            "gun_damage",
                            "hp",
                            "knife_damage",
                            "machine_damage",
                            "dog_damage",
                            "grenade_damage",
                            "bullet_protection",
                            "explosion_protection",
                            "en_hp_arr",
                            "en_dam_arr",
                            "en_reward_arr"})
        EXPECT_TRUE(end.contains(key)) << key;
    // JSON numbers are compared exactly, so the dump must write 0.1 itself and not a float widened
    // to a double, which would be 0.10000000149.
    EXPECT_EQ(end["bullet_protection"], nlohmann::json({0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(end["groundY"], -2.5);
}

TEST_F(App, KeyAndFocusLinesReachTheGameAsAWindowWouldSendThem) {
    // `key` takes a frame, as `press` does (down now, up with the next frame); `focus` takes none.
    Write("run.txt",
          "key AC Back\n"
          "focus lost\n"
          "frames 1\n"
          "dump " +
              At("away.json") +
              "\n"
              "focus gained\n"
              "frames 1\n"
              "dump " +
              At("back.json") + "\nquit\n");
    const Result r = Run({"--script", At("run.txt")});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json away = Json("away.json"), back = Json("back.json");
    // The second of these frames runs after the focus is lost, so losing it does not stop the
    // frame count.
    EXPECT_EQ(away["frame"], 2);
    EXPECT_EQ(away["focused"], false);
    EXPECT_EQ(back["frame"], 3);
    EXPECT_EQ(back["focused"], true);
}

TEST_F(App, AScriptWaitsForAnObjectOrASceneInsteadOfGuessingTimes) {
    // A wait ends as soon as its condition holds. The number after the name is the most seconds it
    // may take, after which the line fails, as the table of failing lines further down shows.
    Write("run.txt",
          "wait-shown slider\n"
          "dump " +
              At("loader.json") +
              "\n"
              "wait-scene Map 10\n"
              "dump " +
              At("map.json") +
              "\n"
              "press ScreenMap.StartLevel\n"
              "wait-scene Stage_0\n"
              "wait-shown BtnPause.Pause 1\n"
              "press BtnPause.Pause\n"
              "wait-shown ScreeenPause.Quit\n"
              "dump " +
              At("paused.json") +
              "\n"
              "quit\n");
    const Result r = Run({"--script", At("run.txt")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json("loader.json")["frame"], 0) << "shown from the start: no frame is waited";
    // The map is in once the fade from black is over: 0.6 s of loading, then 2 s of transition.
    const nlohmann::json map = Json("map.json");
    EXPECT_EQ(map["scene"], "Map");
    // 2.6 s at 60 frames a second are 156 frames; the tolerance covers a few frames lost between
    // one step and the next.
    EXPECT_NEAR(map["frame"].get<int>(), 156, 3);
    const nlohmann::json paused = Json("paused.json");
    EXPECT_EQ(paused["scene"], "Stage_0");
    EXPECT_EQ(paused["shown"], nlohmann::json::array({"pauseScreen"}));
    EXPECT_EQ(paused["isPlay"], false);
    // Pausing stops the game's clock but not its frames, so the script still gets from the press
    // to its dump and its quit.
    EXPECT_EQ(paused["timeScale"], 0);
}

TEST_F(App, FramesEndsTheRunAfterTheScriptIsDone) {
    Write("run.txt", "frames 3\n");
    // The script has no quit and is done at frame 3. The limit counts from the start of the run,
    // so the end is at 90, not 93.
    const Result r = Run({"--script", At("run.txt"), "--frames", "90", "--dump-state", At("end.json")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json("end.json")["frame"], 90);
}

TEST_F(App, AGuardedSceneOpenedFirstArrivesAtTheMap) {
    // 200 frames leave time for the change of scene before the state is written.
    const Result r = Run({"--scene", "Stage_4", "--frames", "200", "--dump-state", At("end.json")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json("end.json")["scene"], "Map");
}

TEST_F(App, BadOptionsAreAClearErrorWithCode2) {
    // The rows cover unknown options, missing values, values of the wrong kind or out of range,
    // names that do not exist, and options that do not go together, such as --autoplay with
    // --script.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"stray"},
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--seed", "1.5"},
        {"--lang", ""},
        {"--lang", "r"},
        {"--lang", "ru!"},
        {"--scene", "Nowhere"},
        {"--window", "12x"},
        {"--script", At("no-such-script.txt")},
        {"--dump-state"},
        {"--record", At("no-such-folder/session.txt")},
        {"--autoplay-until", "20"},
        {"--autoplay", "--script", At("run.txt")},
        {"--simulate", "0"},
        {"--simulate-missions", "5-3"},
        {"--simulate-missions", "0-20"},
        {"--simulate-missions", "two"},
        {"--simulate-jobs", "0"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        const Result r = Run(args);
        EXPECT_EQ(r.code, 2) << r.err;
        // The program's name in front shows that the game itself refused the option, and that the
        // text does not come from elsewhere.
        EXPECT_NE(r.err.find("forward-march: "), std::string::npos) << r.err;
    }
}

TEST_F(App, AScriptLineThatCannotRunStopsWithItsNumberAndCode3) {
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"frames 1\nbogus 3\n", "line 2: unknown command \"bogus\""},
        {"# look for it\n\nwait 0.1\npress NoSuchThing\n",
         "line 4: no shown object is named \"NoSuchThing\""},
        {"frames 1\nscreenshot shot.png\n", "line 2: no screenshot"},
        {"wait soon\n", "line 1: wait wants seconds"},
        {"frames 2\nmove 10\n", "line 2: move wants two numbers"},
        {"up now\n", "line 1: up takes nothing"},
        {"wait 0.3\npress ScreenInfo.Close\n", "line 2: no shown object"},  // the pop-up is hidden
        {"world-down 1 2\n", "line 1: no camera"},                          // "Loader" has none
        {"key\n", "line 1: key wants the name of a key"},
        {"frames 1\nfocus away\n", "line 2: focus wants lost, gained or minimised"},
        {"frame 0\n", "line 1: frame wants a frame number from 1 on"},
        {"frame 3 soon\n", "line 1: frame wants a frame number from 1 on"},
        {"wait-scene Map 10\nframe 5\n", "line 2: frame 5 has passed: this is frame"},
        {"key-up\n", "line 1: key-up wants the name of a key"},
        {"screen 10\n", "line 1: screen wants a width and a height"},
        {"up 10\n", "line 1: up takes nothing, or X and Y"},
        {"adverts some\n", "line 1: adverts wants house or none"},
        {"lang r!\n", "line 1: lang wants a language code"},
        {"save stars int 1\n", "line 1: save wants a key in quotes"},
        {"save \"stars\" long 1\n", "line 1: save \"stars\" wants int, float or string"},
        {"wait-shown ScreenInfo.Close 0.5\n",
         "line 1: no object named \"ScreenInfo.Close\" was shown within 0.5 s"},
        {"wait-scene Map 0.25\n", "line 1: scene \"Map\" was not in within 0.25 s (the scene is \"Loader\")"},
        {"wait-scene\n", "line 1: wait-scene wants a name"},
        {"wait-shown report soon\n", "line 1: wait-shown wants a name and at most seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Write("run.txt", c.script);
        // The limit ends the run even if a bad line is let through, and the code is then not 3. It
        // also leaves room for the row that first waits for the map, at about frame 156, and only
        // then asks for frame 5.
        const Result r = Run({"--script", At("run.txt"), "--frames", "600"});
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// Command lines and files made to break the game: each ends cleanly with its own code and a message
// that names what was wrong. None may block, read without end, or replace what is not a save.
TEST_F(App, HostileCommandLinesAndFilesEndWithTheirCodeAndMessage) {
    // Nothing holds the other end of this FIFO, so a plain blocking open of it would wait for
    // ever.
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
    // /dev/zero can be read without end, while /dev/null reads as empty and swallows what is
    // written. The links put both under names in the test's own folder, where a save that replaced
    // its target would be noticed.
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink("/dev/null", dir / "null");
    fs::create_directory(dir / "folder");
    Write("not-a-folder", "");
    // The length is given because the text would otherwise end at the NUL. "press a" is seven
    // bytes, so the NUL is the eighth, the column that the message names.
    const std::string nul("press a\0b\n", 10);
    Write("nul.txt", nul);
    // 6 + 4000 bytes stay under the limit, so the line is read and it is the name that fails,
    // quoted only in part.
    Write("huge-name.txt", "press " + std::string(4'000, 'n') + "\n");  // a line may have 4096 bytes
    struct Case {
        std::vector<std::string> args;
        const char* script;  // written to run.txt when given
        int code;
        std::vector<std::string> says;
    };
    // The closing words of a run whose progress was never stored, shared by the rows that expect
    // code 4.
    const std::string cannotSave = "progress since the last good save was not stored in ";
    // Several numbers sit just where a careless conversion would accept them. 4294967360 is 2^32 +
    // 64 and would become 64, an allowed side, if cut to 32 bits; 18446744073709551616 is 2^64,
    // one more than 64 bits hold. 2e17 s would be 1.2e19 frames, too many for a signed 64-bit
    // count, and 1e39 is beyond a float.
    const Case cases[] = {
        // Numbers that do not fit, or have a sign or a blank, are not wrapped around or cut short.
        {{"--window", "4294967360x100"}, nullptr, 2, {"--window wants each side from 64 to 16384"}},
        {{"--window", "100000x720"}, nullptr, 2, {"--window wants each side from 64 to 16384"}},
        {{"--window", "1280x720x1"}, nullptr, 2, {"--window wants WxH"}},
        {{"--window", "-1280x720"}, nullptr, 2, {"--window wants WxH"}},
        {{"--frames", "18446744073709551616"}, nullptr, 2, {"--frames wants a whole number from 1 to"}},
        {{"--frames", " -3"}, nullptr, 2, {"--frames wants a whole number"}},
        {{"--seed", "99999999999999999999"}, nullptr, 2, {"--seed wants a whole number"}},
        {{"--at-frame", "1e3"}, nullptr, 2, {"--at-frame wants a whole number"}},
        // A script that cannot be read, whatever stands at its name.
        {{"--script", At("folder")},
         nullptr,
         2,
         {"cannot read the script", "is not a regular file (a folder)"}},
        {{"--script", At("fifo")}, nullptr, 2, {"cannot read the script", "(a FIFO)"}},
        {{"--script", At("zero")}, nullptr, 2, {"cannot read the script", "(a character device)"}},
        // Waits and numbers that a frame count or a float cannot hold are errors of their line.
        {{}, "wait 2e17\n", 3, {"line 1: wait wants seconds", "at most 1e+09 s"}},
        {{}, "wait inf\n", 3, {"line 1: wait wants seconds"}},
        {{}, "frames 1\nwait nan\n", 3, {"line 2: wait wants seconds"}},
        {{}, "wait-shown slider 1e300\n", 3, {"line 1: wait-shown wants a name and at most seconds"}},
        {{}, "frames 99999999999999999999\n", 3, {"line 1: frames wants a whole number"}},
        {{}, "move 1e39 0\n", 3, {"line 1: move wants two numbers"}},
        // Quoted input is short; a NUL makes a file binary, not a script.
        {{"--script", At("nul.txt")}, nullptr, 3, {"line 1: byte 0x00 at column 8: this is not a script"}},
        {{"--script", At("huge-name.txt")}, nullptr, 3, {"no shown object is named \"nnnnnnnn", "\"…"}},
        {{"--scene", std::string(100'000, 's')}, nullptr, 2, {"no scene is named \"sss", "\"…"}},
        // A save that never gets through: the run says so at the end and fails.
        {{"--prefs", At("not-a-folder") + "/prefs.json"}, nullptr, 4, {"cannot save", cannotSave}},
        // A device or a FIFO named as the save is read as damaged and never replaced.
        {{"--prefs", At("fifo")}, nullptr, 4, {"is not a regular file (a FIFO)", cannotSave}},
        {{"--prefs", At("zero")}, nullptr, 4, {"(a character device)", cannotSave}},
        {{"--prefs", At("null")}, nullptr, 4, {"(a character device)", cannotSave}},
        {{"--prefs", At("folder")}, nullptr, 4, {"(a folder)", cannotSave}},
        // Files the run writes to as they stand: a FIFO that no one reads never holds the game.
        {{"--record", At("fifo")}, nullptr, 2, {"cannot write the recording", "nothing reads from it"}},
        {{"--dump-state", At("fifo")}, nullptr, 1, {"cannot write the state to", "nothing reads from it"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Rows without a script text either name their own script or run without one, so a run.txt
        // left by an earlier row is not used.
        if (c.script) {
            Write("run.txt", c.script);
            args.insert(args.end(), {"--script", At("run.txt")});
        }
        std::string shown;
        // One argument is 100,000 characters long, so the trace shows only the start of each.
        for (const auto& a : args) shown += "[" + a.substr(0, 100) + "] ";
        SCOPED_TRACE(shown);
        // Run() adds a --prefs of its own unless told not to, and the rows about saves must be the
        // only ones to name it.
        const bool ownPrefs = std::find(args.begin(), args.end(), "--prefs") == args.end();
        // Keeps each run finite. The rows about --frames now carry the option twice, and the good
        // value that follows must not rescue the bad one.
        args.insert(args.end(), {"--frames", "100"});
        const Result r = Run(args, ownPrefs);
        EXPECT_EQ(r.code, c.code) << r.err.substr(0, 2000);
        // A message that quoted the 100,000-character scene name in full would fail here.
        EXPECT_LT(r.err.size(), 2000u) << "the messages are short";
        for (const std::string& part : c.says)
            EXPECT_NE(r.err.find(part), std::string::npos) << r.err.substr(0, 2000);
    }
    EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
    // symlink_status looks at the link itself, where status would follow it to the device. A save
    // moved into place over the name would have left a regular file here.
    EXPECT_EQ(fs::symlink_status(dir / "zero").type(), fs::file_type::symlink);
    EXPECT_EQ(fs::symlink_status(dir / "null").type(), fs::file_type::symlink);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST_F(App, ADamagedOrHandEditedSaveNeverTakesTheGameDown) {
    // The number is the mission the dump should show: 0, a new game, where nothing can be read
    // from the file, and 20 where a readable save asks for 99 and is brought back into range.
    struct Case {
        const char* what;
        const char* file;
        int curLevel;
    } cases[] = {
        {"not JSON", "{ \"numSave\": 5, \"curLev", 0},
        {"not an object", "[1, 2, 3]", 0},
        {"binary", "\x01\x02\xff\xfe", 0},
        {"mission out of range", R"({"numSave": 5, "curLevel": 99, "herLevel": -3, "ammoArr1": 500})", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before has left a good save behind, and a backup of it could be loaded in place
        // of the damaged file, so each row starts without one.
        fs::remove(dir / "prefs.json.bak");
        Write("prefs.json", c.file);
        const Result r = Run({"--frames", "150", "--dump-state", At("end.json")});
        ASSERT_EQ(r.code, 0) << r.err;
        const nlohmann::json end = Json("end.json");
        EXPECT_EQ(end["scene"], "Map");
        EXPECT_EQ(end["curLevel"], c.curLevel);
        // These bounds matter for the last row, whose -3 and 500 have to be pulled into range. The
        // rows that start a new game meet them as well.
        EXPECT_GE(end["herLevel"].get<int>(), 1);
        EXPECT_LE(end["ammoArr"][1].get<int>(), 15);
        // The save is whole again.
        const nlohmann::json saved = Json("prefs.json");
        ASSERT_TRUE(saved.is_object()) << saved;
        // "[1, 2, 3]" has no such key, so the 5 must come from the game and not from what was in
        // the file.
        EXPECT_EQ(saved["numSave"], 5);
    }
}

}  // namespace

namespace {

// A file that cannot be opened gives no lines, which the size check in the test then reports. A
// newline at the end of the file adds no empty line, so the last entry is the last line of text.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST_F(App, FrameStatsEndTheRunWithTheFirstFrameThePercentilesAndEveryPhase) {
    const Result r = Run({"--frames", "40", "--frame-stats"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = Lines(dir / "stdout.txt");
    ASSERT_GE(lines.size(), 3u);

    int first = -1;
    // sscanf returns how many values it read, so the 1, 4 and 3 expected in this test demand every
    // field of a line.
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "first-frame-ms %d", &first), 1) << lines[0];
    EXPECT_GT(first, 0);
    double p50, p95, p99, max;
    ASSERT_EQ(
        std::sscanf(lines[1].c_str(), "frame-ms p50 %lf p95 %lf p99 %lf max %lf", &p50, &p95, &p99, &max), 4)
        << lines[1];
    // Besides the order this rules out NaN, which fails every comparison.
    EXPECT_TRUE(0 <= p50 && p50 <= p95 && p95 <= p99 && p99 <= max) << lines[1];

    // One line for each phase of a frame, in the frame's order, then the trigger share of the steps.
    const std::vector<std::string> phases = {
        "input",           "time",     "first-frame-calls",    "physics-steps", "presses",
        "per-frame-calls", "routines", "tweens-and-animators", "render",        "end-of-frame",
        "triggers"};
    ASSERT_GE(lines.size(), 2 + phases.size());
    for (size_t i = 0; i < phases.size(); ++i) {
        const std::string& l = lines[2 + i];
        // 63 characters and the closing zero fill the 64 bytes. The names are hyphenated because
        // %s stops at a blank.
        char name[64];
        double mean, peak;
        ASSERT_EQ(std::sscanf(l.c_str(), "phase-ms %63s mean %lf max %lf", name, &mean, &peak), 3) << l;
        EXPECT_EQ(name, phases[i]);
        EXPECT_TRUE(0 <= mean && mean <= peak) << l;
    }
    double rss = 0;
    // Taken from the end and not by its number, so lines added after the phases do not break the
    // test as long as the memory figure stays last.
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "peak-rss-mb %lf", &rss), 1) << lines.back();
    EXPECT_GT(rss, 1);
}

}  // namespace
