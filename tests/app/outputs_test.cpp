// What the run writes as it goes, made to fail: a FIFO no one reads is refused at once, a recording cut by
// a full disk or a reader gone away is reported once while the game plays on, and the run does not end
// as if it were whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(App, OutputsThatCannotTakeTheRunAreRefusedAtOnceOrReportedOnce) {
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
    Write("not-a-folder", "");
    Write("f9.txt", "frames 2\nkey F9\nframes 5\nquit\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::vector<std::string> says;  // each said exactly once
        uint64_t frames;                // the run played on to this frame (0: it never started)
    } cases[] = {
        {{"--autoplay", "--autoplay-log", At("fifo")},
         2,
         {"--autoplay-log: cannot write " + At("fifo") + ": nothing reads from it"},
         0},
        {{"--simulate", "1", "--simulate-out", At("fifo")},
         2,
         {"--simulate-out: cannot write " + At("fifo") + ": nothing reads from it"},
         0},
        {{"--record", "/dev/full", "--frames", "90"},
         1,
         {"/dev/full: the recording stopped at frame 1: No space left on device; the game goes on without "
          "it"},
         90},
        // F9 where no folder can be made for it: said, and nothing that was promised is cut.
        {{"--script", "f9.txt", "--screenshot-dir", At("not-a-folder") + "/shots"},
         0,
         {"cannot start a recording: the folder cannot be made"},
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--dump-state", At("end.json")});
        fs::remove(At("end.json"));
        const Result r = Run(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        for (const std::string& part : c.says) EXPECT_EQ(Count(r.err, part), 1u) << r.err;
        if (c.frames)
            EXPECT_EQ(Json("end.json")["frame"], c.frames);
        else
            EXPECT_FALSE(fs::exists(At("end.json"))) << "refused before the first frame";
    }
    EXPECT_EQ(fs::status(At("fifo")).type(), fs::file_type::fifo);
}

TEST_F(App, ARecordingIntoAPipeThatClosesStopsWithAWordAndTheGamePlaysOn) {
    // `| head -c 100`: the reader takes the header's first bytes and goes; every later write fails. The
    // pointer moves in every frame, so every frame writes, and the whole recording (about 140 KB) is more
    // than a pipe holds: the game cannot finish before the reader has gone, however the two are scheduled.
    std::string moves;
    for (int i = 0; i < 6000; ++i)
        moves +=
            "move " + std::to_string(100 + i % 1500) + " " + std::to_string(200 + i / 1500) + "\nframes 1\n";
    Write("moves.txt", moves);
    const std::string cmd =
        "cd '" + dir.string() + "' && HOME='" + At("home") + "' XDG_PICTURES_DIR= bash -o pipefail -c \"'" +
        FM_GAME_BINARY +
        "' --headless --prefs prefs.json --frames 6000 --dump-state end.json --script moves.txt "
        "--record /dev/stdout | head -c 100 >head.txt\" 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string err = Read("stderr.txt");
    EXPECT_EQ(WEXITSTATUS(status), 1) << "not 141, the signal of a broken pipe: " << err;
    EXPECT_EQ(Count(err, "/dev/stdout: the recording stopped at frame "), 1u) << err;
    EXPECT_NE(err.find("Broken pipe; the game goes on without it"), std::string::npos) << err;
    EXPECT_EQ(Json("end.json")["frame"], 6000);
    EXPECT_EQ(Read("head.txt").size(), 100u);
}

}  // namespace
