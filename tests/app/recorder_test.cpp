// The recorder on its own: a session too long to replay is not kept in memory without end.
#include "app/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/report.h"
#include "temp_dir.h"

namespace {

TEST(Recorder, ASessionLongerThanAReplayCanReadIsNoLongerKept) {
    const TempDir scratch("fm_recorder");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path);  // F9 records into the current folder
    {
        fm::ReportCapture log;
        Recorder recorder(4096);
        recorder.Begin({.lang = "en", .scene = "Loader", .screen = {1920, 1080}});
        fm::InputEvents moved;
        moved.pointer.push_back({fm::PointerEvent::Kind::Move, {100, 200}});
        // A line such as move 100 200 takes 13 bytes with its newline, so 1000 of them come to
        // 13000, well past the limit of 4096. The size is checked after each frame, so an
        // overshoot on the way cannot go unseen.
        for (int frame = 0; frame < 1000; ++frame) {
            recorder.Polled(moved);
            recorder.FrameEnds(1.0 / 60);
            EXPECT_LE(recorder.keptBytes(), 4096u);
        }
        EXPECT_TRUE(log.Has("the session is longer than a replay can read (4096 bytes)")) << log.text();
        // Past the limit the whole session is dropped, not cut to fit. A recording starts from the
        // session's first frame, so F9 is refused below.
        EXPECT_EQ(recorder.keptBytes(), 0u);

        fm::InputEvents f9;
        f9.keys.push_back({"F9", true});
        recorder.Polled(f9);
        recorder.FrameEnds(1.0 / 60);
        EXPECT_TRUE(log.Has("cannot start a recording: the session is too long")) << log.text();
        EXPECT_FALSE(std::filesystem::exists("forward-march-recording-001.txt"));
        recorder.Finish();
    }
    // Comes after the block, so the recorder is gone before the current folder changes.
    std::filesystem::current_path(before);
}

// Headless under the bot nothing can press F9: the session is not kept at all, however long the run,
// while --record still takes every frame.
TEST(Recorder, WhereF9CannotComeNothingIsKept) {
    const TempDir scratch("fm_recorder");
    const std::string file = (scratch.path / "run.txt").string();
    fm::ReportCapture log;
    {
        Recorder recorder;
        recorder.KeepForF9(false);
        std::string error;
        ASSERT_TRUE(recorder.RecordTo(file, error)) << error;
        recorder.Begin({.lang = "en", .scene = "Loader", .screen = {1920, 1080}});
        fm::InputEvents moved;
        moved.pointer.push_back({fm::PointerEvent::Kind::Move, {100, 200}});
        for (int frame = 0; frame < 1000; ++frame) {
            recorder.Scripted(moved);
            recorder.FrameEnds(1.0 / 60);
        }
        EXPECT_EQ(recorder.keptBytes(), 0u);
        recorder.Finish();
        EXPECT_TRUE(recorder.Whole());
    }
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(text.starts_with("# Forward March")) << text.substr(0, 200);
    EXPECT_NE(text.find("\nframe 1000\nmove 100 200\nquit\n"), std::string::npos)
        << "every frame is in the file";
    EXPECT_EQ(log.text(), "");
}

}  // namespace
