// Keys by name and the window's focus, as scripts read them frame by frame.
#include "platform/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "world.h"

namespace fm {
namespace {

// Reads the input each frame, as a game script would.
class Reader : public Script {
  public:
    struct Seen {
        bool pressed, held, released, took, tookAgain, focused, lost, gained, minimised;
    };
    std::string key = "Escape";
    std::vector<Seen> frames;
    void OnFrame() override {
        Seen s{Input::KeyPressed(key),   Input::KeyHeld(key),      Input::KeyReleased(key),
               Input::TakeKeyPress(key), Input::TakeKeyPress(key), Input::focused(),
               Input::focusLost(),       Input::focusGained(),     Input::minimised()};
        frames.push_back(s);
    }
};

TEST(Keys, PressedAndReleasedLastOneFrameHeldLastsAndEachPressIsTakenOnce) {
    World w;
    auto& r = w.engine.CreateObject("Reader").AddComponent<Reader>();
    w.backend.KeyDown("escape");  // names compare without regard to case
    w.Frames(1);
    w.Frames(1);
    w.backend.KeyUp("Escape");
    w.backend.KeyDown("Escape");  // released and pressed again between two frames
    w.Frames(1);
    w.backend.KeyUp("ESCAPE");
    w.backend.KeyDown("F11");  // another key is not this one
    w.Frames(1);
    w.Frames(1);
    struct Want {
        bool pressed, held, released;
    };
    const Want want[] = {{true, true, false},
                         {false, true, false},
                         {true, true, true},
                         {false, false, true},
                         {false, false, false}};
    ASSERT_EQ(r.frames.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(r.frames[i].pressed, want[i].pressed);
        EXPECT_EQ(r.frames[i].held, want[i].held);
        EXPECT_EQ(r.frames[i].released, want[i].released);
        EXPECT_EQ(r.frames[i].took, want[i].pressed) << "the first to take a press gets it";
        EXPECT_FALSE(r.frames[i].tookAgain) << "and nobody after it in the same frame";
    }
}

TEST(Focus, ChangesShowForOneFrameAndTheStateStays) {
    World w;
    auto& r = w.engine.CreateObject("Reader").AddComponent<Reader>();
    w.backend.KeyDown("Escape");
    w.Frames(1);
    w.backend.Focus(FocusEvent::Lost);  // with Escape held: it comes up where the game cannot see it
    w.Frames(1);
    w.Frames(1);
    w.backend.Focus(FocusEvent::Gained);
    w.Frames(1);
    w.backend.Focus(FocusEvent::Lost);  // lost, then minimised too: one loss
    w.backend.Focus(FocusEvent::Minimised);
    w.Frames(1);
    w.backend.Focus(FocusEvent::Gained);
    w.backend.Focus(FocusEvent::Gained);  // a repeat says nothing new
    w.Frames(1);
    struct Want {
        bool focused, lost, gained, minimised;
    };
    const Want want[] = {{true, false, false, false},  {false, true, false, false},
                         {false, false, false, false}, {true, false, true, false},
                         {false, true, false, true},   {true, false, true, false}};
    ASSERT_EQ(r.frames.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(r.frames[i].focused, want[i].focused);
        EXPECT_EQ(r.frames[i].lost, want[i].lost);
        EXPECT_EQ(r.frames[i].gained, want[i].gained);
        EXPECT_EQ(r.frames[i].minimised, want[i].minimised);
    }
    EXPECT_TRUE(r.frames[1].released && !r.frames[1].held) << "a key held as the focus went is let go";
}

}  // namespace
}  // namespace fm
