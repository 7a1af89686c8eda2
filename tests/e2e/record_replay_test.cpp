// Recorded sessions in a real window: a mission played with presses, a drag of the crosshair, a knife, the
// window losing and getting back its focus, the back key and the pause panel, recorded with --record and
// replayed headless to the same state hash; the same recording repeats it every time and another seed does
// not. And F9 pressed on the real keyboard: a numbered recording of the session so far, which replays to
// the frame F9 ended it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "saves.h"
#include "window_fixture.h"

namespace fm::test {
namespace {

namespace fs = std::filesystem;

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RecordedSession : public InAWindow {
  protected:
    // The player's own folders are this test's: a replay must leave them empty.
    std::vector<std::string> Env() const {
        return {"DISPLAY=" + display_,
                "SDL_AUDIODRIVER=dummy",
                "HOME=" + At("home"),
                "XDG_DATA_HOME=" + At("home/data"),
                "XDG_CONFIG_HOME=" + At("home/config"),
                "XDG_PICTURES_DIR="};
    }
    // The recording replayed headless; its state at the end.
    nlohmann::json Replay(const std::string& recording, std::vector<std::string> extra = {}) {
        const std::string out = "replay-" + std::to_string(++replays_) + ".json";
        std::vector<std::string> argv = {FM_GAME_BINARY, "--headless",   "--script",
                                         At(recording),  "--dump-state", At(out)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        Process game(argv, Env(), dir.path);
        EXPECT_EQ(game.Wait(120), 0) << game.Err();
        return Json(out);
    }
    int replays_ = 0;
};

TEST_F(RecordedSession, AMissionPlayedInAWindowReplaysHeadlessToTheSameHash) {
    std::ofstream(At("prefs.json")) << kTutorialWon;
    std::ofstream(At("script.txt")) << "wait-scene Map 10\n"
                                       "press ScreenMap.StartLevel\n"
                                       "wait-scene Stage_1 10\n"
                                       "wait-shown skull 60\n"  // the first enemy has fallen
                                       "down 600 300\n"         // the crosshair dragged ahead
                                       "frames 2\n"
                                       "move 700 300\n"
                                       "frames 2\n"
                                       "dump dragging.json\n"
                                       "move 820 300\n"
                                       "frames 2\n"
                                       "up\n"
                                       "frames 2\n"
                                       "down BtnKnife.InitTrace\n"  // a knife thrown ahead
                                       "frames 2\n"
                                       "move 800 330\n"
                                       "frames 2\n"
                                       "up\n"

                                       "frames 1\n"
                                       "dump battle.json\n"  // mid-battle, where the seed shows
                                       "focus lost\n"  // the battle waits paused while the window is away
                                       "frames 20\n"
                                       "focus gained\n"
                                       "wait-shown ScreeenPause.Continue 2\n"
                                       "press ScreeenPause.Continue\n"
                                       "frames 60\n"
                                       "key Escape\n"  // the back key opens the pause panel again
                                       "wait-shown ScreeenPause.Quit 2\n"
                                       "press ScreeenPause.Quit\n"
                                       "wait-shown tapObj 30\n"
                                       "wait 1.2\n"  // the report takes no tap in its first second
                                       "press report\n"
                                       "wait-scene Map 10\n"
                                       "frames 30\n"
                                       "quit\n";
    Process game({"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", dir.path.string(), FM_GAME_BINARY, "--window",
                  "960x540", "--lang", "en", "--seed", "7", "--prefs", At("prefs.json"), "--script",
                  At("script.txt"), "--record", At("session.txt"), "--dump-state", At("window.json")},
                 Env(), dir.path);
    ASSERT_EQ(game.Wait(240), 0) << game.Err();
    const nlohmann::json window = Json("window.json");
    ASSERT_EQ(window["scene"], "Map");
    ASSERT_GT(window["total_money"].get<int>(), 25) << "the fallen enemies paid";

    // The window's own frame lengths are in the recording, with the input and the run's options.
    const std::string session = Text(dir.path / "session.txt");
    for (const char* line : {"\nrecording 1\n", "\nseed 7\n", "\nlang en\n", "\nscreen 960 540\n",
                             "\nsave \"total_money\" int 25\n", "\nsave \"musVolume\" float 0.5\n",
                             "\nfocus lost\n", "\nkey-down Escape\n", "\nmove 820 300\n", "\nquit\n"})
        EXPECT_NE(session.find(line), std::string::npos) << line << " is not in\n" << session.substr(0, 2000);
    EXPECT_NE(session.find(" 0.0"), std::string::npos) << "no frame took other than 1/60 s in a window?";

    const nlohmann::json replay = Replay("session.txt");
    EXPECT_EQ(replay["frame"], window["frame"]);
    EXPECT_EQ(replay["total_money"], window["total_money"]);
    EXPECT_EQ(replay["stateHash"], window["stateHash"]) << "the replay ended elsewhere";
    EXPECT_EQ(Replay("session.txt")["stateHash"], window["stateHash"]) << "and again";

    // Stopped in the middle of the battle, the replay is where the window was then; with another seed the
    // enemies' timing and the bones differ. (Back on the map only the outcome is left, which may agree.)
    const nlohmann::json battle = Json("battle.json"), dragging = Json("dragging.json");
    ASSERT_EQ(battle["scene"], "Stage_1");
    EXPECT_EQ(dragging["aim"]["isMoved"], true) << "the drag took the crosshair";
    EXPECT_EQ(battle["aim"]["isMoved"], false);
    EXPECT_GT(battle["aim"]["x"].get<double>(), dragging["aim"]["x"].get<double>()) << "and it stayed ahead";
    EXPECT_EQ(battle["abilities"]["BtnKnife"].get<int>(), dragging["abilities"]["BtnKnife"].get<int>() - 1)
        << "a knife was thrown";
    const std::string frames = std::to_string(battle["frame"].get<long>());
    EXPECT_EQ(Replay("session.txt", {"--frames", frames})["stateHash"], battle["stateHash"]);
    EXPECT_NE(Replay("session.txt", {"--frames", frames, "--seed", "8"})["stateHash"], battle["stateHash"]);
    EXPECT_FALSE(fs::exists(At("home/data"))) << "a replay keeps its saves in memory";
}

TEST_F(RecordedSession, F9OnTheKeyboardRecordsTheSessionSoFarAndIsNotPartOfIt) {
    if (!Installed("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/deps installs it)";
    // F9 writes into the folder named, here the test's own.
    Process game({"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", dir.path.string(), FM_GAME_BINARY, "--window",
                  "640x360", "--prefs", At("prefs.json"), "--record", At("session.txt"), "--screenshot-dir",
                  dir.path.string()},
                 Env(), dir.path);
    const std::string window =
        Trimmed(RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Forward March$"},
                        {"DISPLAY=" + display_}, 30));
    ASSERT_FALSE(window.empty()) << game.Err();
    const auto press = [&](const char* key) {
        bool ok = false;
        RunTool({"xdotool", "windowfocus", "--sync", window}, {"DISPLAY=" + display_}, 10);
        RunTool({"xdotool", "key", "--window", window, key}, {"DISPLAY=" + display_}, 10, &ok);
        ASSERT_TRUE(ok);
    };
    press("F9");
    const fs::path numbered = dir.path / "forward-march-recording-001.txt";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(numbered); }, 20)) << game.Err();
    press("space");  // a key the game hears, and the recording keeps
    press("F9");
    ASSERT_TRUE(WaitUntil([&] { return Text(numbered).ends_with("quit\n"); }, 20)) << game.Err();
    game.Signal(SIGTERM);  // as closing the window: the run ends normally
    ASSERT_EQ(game.Wait(30), 0) << game.Err();

    const std::string part = Text(numbered), whole = Text(dir.path / "session.txt");
    EXPECT_EQ(part.find("F9"), std::string::npos) << part;
    EXPECT_NE(part.find("key-down Space"), std::string::npos) << part;
    // The numbered one is the session up to the second F9: the whole session begins with it.
    const std::string ending = "quit\n";
    std::string body = part.substr(0, part.size() - ending.size());
    const size_t lastFrame = body.rfind("frame ");
    std::stringstream tail(body.substr(lastFrame + 6));
    long endFrame = 0;
    tail >> endFrame;
    ASSERT_GT(endFrame, 0) << part;
    body = body.substr(0, lastFrame);
    EXPECT_EQ(whole.substr(0, body.size()), body);
    EXPECT_EQ(Replay("forward-march-recording-001.txt")["frame"], endFrame);
}

}  // namespace
}  // namespace fm::test
