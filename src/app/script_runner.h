// --script FILE: timed input for tests and automation, one command a line, run on the frame loop.
//
//   wait SECONDS      game frames at 60 a second      frames N       N frames
//   press NAME        down over the centre of the shown object NAME, up one frame later
//   down NAME | down X Y | move X Y | up              screen pixels (origin top left, y down)
//   world-down X Y | world-move X Y                   world units, through the main camera
//   key NAME          the key of that SDL name ("Escape", "AC Back") down, up one frame later
//   focus lost | focus gained | focus minimised       the window's focus, as the window would report it
//   dump FILE         the game's state now            screenshot FILE   a PNG of this frame
//   wait-shown NAME [S]   until an object NAME is shown     wait-scene NAME [S]   until scene NAME is in
//                     and its fade-in is over; at most S seconds of frames (60 if not given), else the
//                     script fails
//   quit
//
// `#` starts a comment. A line that cannot run stops the program with its number and why.
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace fm {
class Engine;
class SceneObject;
}  // namespace fm

class ScriptRunner {
  public:
    // Reads and checks every line. False with `error` set: `unreadable` tells a missing or unreadable
    // file from a line that cannot run.
    bool Load(const std::string& file, std::string& error, bool& unreadable);
    // Runs the commands from the engine's next frame on.
    void Attach(fm::Engine& engine);

    bool failed() const { return !failure_.empty(); }
    // "FILE line N: why".
    const std::string& failure() const { return failure_; }
    bool finished() const { return next_ >= commands_.size(); }

  private:
    enum class Kind {
        Wait,
        Frames,
        Press,
        DownName,
        DownAt,
        MoveAt,
        WorldDown,
        WorldMove,
        Up,
        Key,
        Focus,
        Dump,
        Screenshot,
        WaitShown,
        WaitScene,
        Quit
    };
    struct Command {
        Kind kind;
        int line = 0;
        std::string text;  // object name or file
        fm::Vec2 at;       // coordinates
        long frames = 0;   // a wait's length, or the most a wait-shown or wait-scene may take
        fm::FocusEvent focus = fm::FocusEvent::Lost;
    };

    void OnFrameStart();
    // Runs one command; false when the runner must stop for this frame (a wait, a press, the end).
    bool Run(const Command& c);
    void Fail(const Command& c, const std::string& why);
    void Queue(fm::PointerEvent::Kind kind, fm::Vec2 at);
    bool CentreOf(const Command& c, fm::Vec2& screen);
    bool WorldToScreen(const Command& c, fm::Vec2 world, fm::Vec2& screen);
    // wait-shown and wait-scene: true once the awaited state holds.
    bool Arrived(const Command& c) const;

    std::string file_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    long waitFrames_ = 0;
    const Command* awaiting_ = nullptr;  // the wait-shown or wait-scene under way
    long awaited_ = 0;                   // frames it has waited so far
    bool upPending_ = false;
    fm::Vec2 upAt_;
    std::string keyUpPending_;  // the key of `key NAME`, released at the next frame
    fm::Vec2 lastAt_;           // where the script last put the pointer; `up` lifts it there
    bool queuedAny_ = false;
    bool stopped_ = false;
    std::string failure_;
    fm::Engine* engine_ = nullptr;
};
