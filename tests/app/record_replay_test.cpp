// --record and the replay of what it wrote, headless: the same state hash, the same recording again, the
// saves a recording begins with, F9's numbered recordings, and damaged recordings refused before the game
// starts, with nothing saved changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "saves.h"

namespace {

namespace fs = std::filesystem;

// A game that has won the tutorial mission, with a sound volume that a double rounded again to a float
// would not give back, and a key and a text that a script line must quote.
std::string Saves() {
    std::string s = kTutorialWon;
    // The 18 is the length of the text searched for, quotes included. If the fixture's saves no
    // longer hold that text, find gives npos and replace throws, so the test cannot run on with
    // the plain volume unnoticed.
    s.replace(s.find("\"soundVolume\": 0.5"), 18, "\"soundVolume\": 7.038531e-26");
    // Goes in before the last closing brace with a leading comma, so the object must already have
    // a member and no trailing comma.
    s.insert(s.rfind('}'), ", \"odd # key\": \"a \\\"quoted\\\" # text\"\n");
    return s;
}

// Into mission 1 and out again: presses, a drag, the focus going and coming back, the back key.
const char* kMission =
    "wait-scene Map 10\n"
    "press ScreenMap.StartLevel\n"
    "wait-scene Stage_1 10\n"
    "wait-shown skull 60\n"
    "down 900 500\n"
    "move 950.5 480.25\n"
    "frames 1\n"
    "up\n"
    "frames 1\n"
    "dump battle.json\n"
    "focus lost\n"
    "frames 10\n"
    "focus gained\n"
    "wait-shown ScreeenPause.Quit 2\n"
    "press ScreeenPause.Quit\n"
    "wait-shown tapObj 30\n"
    "wait 1.2\n"  // the report takes no tap in its first second
    "press report\n"
    "wait-scene Map 10\n"
    "quit\n";

class Replays : public App {
  protected:
    // A dump without a hash gives null, and get throws on it, so two missing hashes cannot pass as
    // equal.
    std::string Hash(const std::string& dump) const { return Json(dump)["stateHash"].get<std::string>(); }
};

TEST_F(Replays, ARecordedRunReplaysToTheSameStateAndRecordsItselfAlike) {
    Write("prefs.json", Saves());
    Write("mission.txt", kMission);
    Result r =
        Run({"--seed", "3", "--script", "mission.txt", "--record", "session.txt", "--dump-state", "a.json"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(Json("a.json")["scene"], "Map");

    // Replayed on the saves it began with, not on the file the run changed.
    r = Run({"--script", "session.txt", "--dump-state", "b.json", "--record", "again.txt"}, false);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json("b.json")["frame"], Json("a.json")["frame"]);
    EXPECT_EQ(Hash("b.json"), Hash("a.json"));
    EXPECT_EQ(Read("again.txt"), Read("session.txt")) << "a replay records exactly what it replays";
    EXPECT_FALSE(fs::exists(At("home/data"))) << "nor does it touch the player's own saves";

    const std::string session = Read("session.txt");
    for (const char* line :
         {"\nseed 3\n", "\nscreen 1920 1080\n", "\nsave \"soundVolume\" float 7.038531e-26\n",
          "\nsave \"odd \\u0023 key\" string \"a \\\"quoted\\\" \\u0023 text\"\n", "\nmove 950.5 480.25\n",
          "\nup 950.5 480.25\n", "\nfocus lost\n", "\nquit\n"})
        EXPECT_NE(session.find(line), std::string::npos) << line << " is not in\n" << session;
}

TEST_F(Replays, ARecordingCarriesTheComfortSettingsAndTheReplayPlaysWithThem) {
    Write("prefs.json", kTutorialWon);
    Write("prefs.comfort.json", R"({"leftHanded": 1, "screenShake": 0})");
    Write("short.txt", "wait-scene Map 10\nquit\n");
    Result r = Run({"--script", "short.txt", "--record", "session.txt", "--dump-state", "a.json"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json("a.json")["comfort"]["leftHanded"], true) << "read from beside the save --prefs names";
    const std::string session = Read("session.txt");
    for (const char* line : {"\ncomfort \"leftHanded\" int 1\n", "\ncomfort \"screenShake\" int 0\n"})
        EXPECT_NE(session.find(line), std::string::npos) << line << " is not in\n" << session;

    fs::remove(At("prefs.comfort.json"));
    r = Run({"--script", "session.txt", "--dump-state", "b.json"}, false);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json("b.json")["comfort"]["leftHanded"], true);
    EXPECT_EQ(Json("b.json")["comfort"]["screenShake"], false);
    EXPECT_EQ(Json("b.json")["stateHash"], Json("a.json")["stateHash"]);
    EXPECT_FALSE(fs::exists(At("prefs.comfort.json"))) << "a replay keeps them in memory";
    EXPECT_FALSE(fs::exists(At("home/data")));
}

TEST_F(Replays, TheSameSeedAndScriptRepeatAndAnotherSeedDoesNot) {
    const std::string mid =
        "wait-scene Map 10\npress ScreenMap.StartLevel\nwait-scene Stage_1 10\n"
        "wait-shown skull 60\nframes 30\ndump battle.json\nquit\n";
    Write("mission.txt", mid);
    std::string hashes[3];
    const char* seeds[3] = {"5", "5", "6"};
    for (int i = 0; i < 3; ++i) {
        // Written afresh for each pass, because a run changes the file and the next must start
        // from the same saves.
        Write("prefs.json", Saves());
        const Result r = Run({"--seed", seeds[i], "--script", "mission.txt"});
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(Json("battle.json")["scene"], "Stage_1");
        hashes[i] = Hash("battle.json");
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    // Shows that the hash does depend on the seed; a hash blind to it would pass the line above
    // just as well.
    EXPECT_NE(hashes[0], hashes[2]);
}

TEST_F(Replays, F9RecordsTheSessionSoFarIntoTheNextFreeNumber) {
    Write("forward-march-recording-001.txt", "an earlier one");
    Write("f9.txt",
          "wait-scene Map 10\n"
          "key F9\n"
          "press ScreenMap.StartLevel\n"
          "frames 90\n"
          "key F9\n"
          "dump stop.json\n"  // the next frame begins where the recording ends
          "frames 30\n"
          "quit\n");
    Result r = Run({"--script", "f9.txt", "--screenshot-dir", dir.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Read("forward-march-recording-001.txt"), "an earlier one");
    EXPECT_NE(r.err.find("forward-march-recording-002.txt: recording the session from its start"),
              std::string::npos)
        << r.err;
    const std::string made = Read("forward-march-recording-002.txt");
    EXPECT_TRUE(made.ends_with("\nquit\n")) << made;
    EXPECT_EQ(made.find("F9"), std::string::npos) << "F9 is the recorder's own key:\n" << made;

    r = Run({"--script", "forward-march-recording-002.txt", "--dump-state", "replay.json"}, false);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json("replay.json")["frame"], Json("stop.json")["frame"]);
    EXPECT_EQ(Hash("replay.json"), Hash("stop.json"));
}

// A recording made on a save of 220 000 keys (4 MB, the most a save may hold): each key is looked up once,
// so one given twice is found at its line, and a whole one replays with every key.
TEST_F(Replays, ARecordingOnAHugeSaveFindsAKeyGivenTwiceAndReplaysWithEveryKey) {
    constexpr int kKeys = 220'000;
    std::string saves = "recording 1\n";
    for (int i = 0; i < kKeys; ++i)
        saves += "save \"k" + std::to_string(i) + "\" int " + std::to_string(i) + "\n";
    Write("twice.txt", saves + "save \"k7\" int 8\nquit\n");
    Result r = Run({"--script", "twice.txt"}, false);
    EXPECT_EQ(r.code, 3) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find("twice.txt line " + std::to_string(kKeys + 2) + ": save \"k7\" is given twice"),
              std::string::npos)
        << r.err.substr(0, 2000);

    Write("whole.txt", saves + "frame 3\ndump whole.json\nquit\n");
    r = Run({"--script", "whole.txt"}, false);
    ASSERT_EQ(r.code, 0) << r.err.substr(0, 2000);
    EXPECT_EQ(Json("whole.json")["frame"], 2);  // at the start of frame 3: the end of frame 2
    EXPECT_FALSE(fs::exists(At("home/data"))) << "kept in memory";
}

TEST_F(Replays, ADamagedRecordingIsNamedByFileAndLineAndNothingSavedChanges) {
    const std::string good =
        "recording 1\nseed 1\nframe 30\ndown 10 10\nframe 31\nup 10 10\nframe 40\nquit\n";
    struct Case {
        const char* what;
        // A std::string because one case holds NUL bytes: it is built with its length, 36, where a
        // plain literal would end at the first NUL, after move 1 2. That NUL is the 9th byte of
        // its line, hence column 9.
        std::string text;
        const char* says;
    } cases[] = {
        {"cut inside a line", good.substr(0, good.size() - 3),
         "line 8: the recording is cut short: the file ends"},
        {"cut at a line's end", good.substr(0, good.size() - 5),
         "line 7: the recording is cut short: it ends without"},
        {"binary",
         "recording 1\nframe 3\n\x7f"
         "ELF\x02\x01\x01\nquit\n",
         "line 3: byte 0x7F at column 1"},
        {"NUL bytes", std::string("recording 1\nframe 3\nmove 1 2\0\0\nquit\n", 36),
         "line 3: byte 0x00 at column 9"},
        {"not UTF-8", "recording 1\nkey-down \xff\xfe\nquit\n",
         "line 2: byte 0xFF at column 10 is not UTF-8"},
        {"a line too long", "recording 1\nframe 3\n\ndown " + std::string(5000, '7') + " 1\nquit\n",
         "line 4: longer than 4096 bytes"},
        {"frame numbers going back", "recording 1\nframe 30\ndown 1 1\nframe 29\nquit\n",
         "line 4: frame 29 comes after frame 30: frame numbers never go back"},
        {"a frame before the waits above", "frames 40\nframe 20\nquit\n",
         "line 2: frame 20 comes after frame 41"},
        {"an option after the input", "recording 1\nframe 2\nseed 4\nquit\n", "line 3: seed belongs before"},
        {"a format to come", "recording 2\nquit\n",
         "line 1: recording 2: this game reads recordings of format 1"},
        {"a save twice", "recording 1\nsave \"stars\" int 1\nsave \"stars\" int 2\nquit\n",
         "line 3: save \"stars\" is given twice"},
        {"a float that is none", "recording 1\nsave \"musVolume\" float nan\nquit\n",
         "line 2: save \"musVolume\": not a float"},
    };
    Write("prefs.json", Saves());
    const std::string saved = Read("prefs.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("bad.txt", c.text);
        // Once with the fixture's prefs and once without, since the saves then lie elsewhere:
        // prefs.json must stay as it was, and home/data must not appear.
        for (bool ownPrefs : {true, false}) {
            const Result r = Run({"--script", "bad.txt", "--frames", "60"}, ownPrefs);
            EXPECT_EQ(r.code, 3) << r.err;
            EXPECT_NE(r.err.find("forward-march: script: bad.txt " + std::string(c.says)), std::string::npos)
                << r.err;
        }
        EXPECT_EQ(Read("prefs.json"), saved);
        EXPECT_FALSE(fs::exists(At("prefs.json.bak")));
        EXPECT_FALSE(fs::exists(At("home/data")));
    }
}

}  // namespace
