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
// A recorded session (--record, F9) is a script too, in the lines above and these:
//
//   frame N [SECONDS] the next lines run in frame N (1 is the first, as --frames and the dump count);
//                     with SECONDS, frame N lasts that long instead of 1/60 s. Numbers never go back.
//   key-down NAME | key-up NAME                       a key goes down or up in this frame (a name with
//                     a # or a quote in it comes in JSON quotes)
//   up X Y            the pointer lifted at X Y       screen W H     the window's size from this frame on
//
// and, before the first of those, the run it was made in (the command line's own options win):
//
//   recording 1       a recording of this format: it must end with `quit`, each line with an end of line,
//                     its frames without SECONDS last exactly 1/60 s even in a window, and it starts on the
//                     saved progress of its `save` lines, kept in memory (unless --prefs names a file)
//   seed N | lang CODE | scene NAME | adverts house|none | screen W H (the size to start with)
//   save "KEY" int|float|string VALUE                 one key of the saved progress (a string in JSON)
//   comfort "KEY" int|float|string VALUE              one comfort setting, the same way (core/comfort.h)
//
// `#` starts a comment. A line that cannot run stops the program with its number and why; so does a file
// that is not text, has a line longer than kMaxLine bytes, is a recording cut short, or has frame numbers
// going back, all before the game starts.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/prefs.h"

namespace fm {
class Engine;
class SceneObject;
}  // namespace fm

// What a script says of the run it wants: a recording's seed, language, first scene, adverts, screen size
// saved progress and comfort settings.
struct ScriptOptions {
    bool recording = false;
    std::optional<uint64_t> seed;
    std::string lang, scene;
    std::optional<bool> adverts;     // house (true) or none
    std::optional<fm::Vec2> screen;  // pixels
    std::vector<std::pair<std::string, fm::PreferencesStore::Value>> saves;
    std::vector<std::pair<std::string, fm::PreferencesStore::Value>> comfort;
};

// What a script does beyond the engine's input queue; main wires these to the session's back end.
struct ScriptHooks {
    std::function<void(double seconds)> frameSeconds;    // `frame N SECONDS`: this frame lasts that int64_t
    std::function<void(fm::Vec2 size)> screen;           // `screen W H` once the game runs
    std::function<void(const fm::InputEvents&)> queued;  // the input the script gave this frame
};

// A language code as a device reports it: "ru", "en", "uk", also with a region ("ru_RU.UTF-8").
bool LanguageCode(const std::string& code);

class ScriptRunner {
  public:
    static constexpr size_t kMaxLine = 4096;  // bytes; a longer line is not a script's
    // A script is a few lines, a recording of a long session some megabytes (a window's every frame has
    // its line: about 5 MB an hour); a file of hundreds of megabytes is neither.
    static constexpr size_t kMostBytes = 256u << 20;
    // Reads and checks every line. False with `error` set: `unreadable` tells a missing or unreadable
    // file from a line that cannot run.
    bool Load(const std::string& file, std::string& error, bool& unreadable);
    // Runs the commands from the engine's next frame on.
    void Attach(fm::Engine& engine, ScriptHooks hooks = {});
    const ScriptOptions& options() const { return options_; }

    bool failed() const { return !failure_.empty(); }
    // "FILE line N: why".
    const std::string& failure() const { return failure_; }
    bool finished() const { return next_ >= commands_.size(); }

    // The verbs a script line may start with, each with whether only recordings write it.
    struct VerbName {
        std::string_view name;
        bool recorded;
    };
    static std::vector<VerbName> Verbs();

  private:
    enum class Kind : uint8_t {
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
        AtFrame,
        FrameTime,
        KeyDown,
        KeyUp,
        Screen,
        Quit
    };
    // One command in 16 bytes: a recording is mostly `frame`, pointer and `up` lines, and a script of
    // millions of them stays a small multiple of its file in memory. Names and files live in texts_,
    // each once; the limit of a wait-shown or wait-scene beside its name in waits_.
    struct Command {
        Kind kind = Kind::Quit;
        uint8_t small = 0;  // a focus event; 1 for `up X Y` (rather than `up`)
        uint32_t line = 0;
        unsigned char payload[8] = {};  // the frames, the seconds, the point or the text, by kind

        int64_t frames() const { return Get<int64_t>(); }
        double seconds() const { return Get<double>(); }
        fm::Vec2 at() const;
        uint32_t text() const { return Get<uint32_t>(); }  // into texts_, or (waits) into waits_
        template <class T>
        T Get() const;
        template <class T>
        void Set(T v);
        void SetAt(fm::Vec2 p);
    };
    struct Wait {
        uint32_t text;
        int64_t frames;  // at most
    };
    struct Verb;
    struct Words;
    static const Verb kVerbs[];

    // One line of the file: its commands (none, one, or a frame and its length) or an option; false with
    // `why` set when it cannot run.
    bool ParseLine(std::string_view raw, uint32_t line, std::string& why);
    // The parsers the table of verbs points to, one per shape of line.
    bool TakeSeconds(const Verb& v, const Words& w, std::string& why);
    bool TakeFrames(const Verb& v, const Words& w, std::string& why);
    bool TakeName(const Verb& v, const Words& w, std::string& why);
    bool TakeNameOrPoint(const Verb& v, const Words& w, std::string& why);
    bool TakePoint(const Verb& v, const Words& w, std::string& why);
    bool TakeNothing(const Verb& v, const Words& w, std::string& why);
    bool TakeUp(const Verb& v, const Words& w, std::string& why);
    bool TakeFocus(const Verb& v, const Words& w, std::string& why);
    bool TakeAwaited(const Verb& v, const Words& w, std::string& why);
    bool TakeFrame(const Verb& v, const Words& w, std::string& why);
    bool TakeKeyName(const Verb& v, const Words& w, std::string& why);
    bool TakeScreen(const Verb& v, const Words& w, std::string& why);
    bool TakeRecording(const Verb& v, const Words& w, std::string& why);
    bool TakeSeed(const Verb& v, const Words& w, std::string& why);
    bool TakeLang(const Verb& v, const Words& w, std::string& why);
    bool TakeScene(const Verb& v, const Words& w, std::string& why);
    bool TakeAdverts(const Verb& v, const Words& w, std::string& why);
    bool TakeSave(const Verb& v, const Words& w, std::string& why);
    uint32_t Intern(std::string_view text);
    const std::string& TextOf(const Command& c) const;
    void Add(Command c);
    void RunFrameStart();
    void QueueKey(std::string key, bool down);
    void QueueFocus(fm::FocusEvent e);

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
    std::vector<std::string> texts_;
    std::vector<Wait> waits_;
    std::unordered_map<std::string, uint32_t> interned_;  // while loading: texts_ by text
    std::unordered_set<std::string> savedKeys_;           // while loading: the keys of `save` lines
    std::unordered_set<std::string> comfortKeys_;         // and of `comfort` lines
    uint32_t line_ = 0;                                   // while loading: the line being read
    size_t next_ = 0;
    int64_t waitFrames_ = 0;
    const Command* awaiting_ = nullptr;  // the wait-shown or wait-scene under way
    int64_t awaited_ = 0;                // frames it has waited so far
    bool upPending_ = false;
    fm::Vec2 upAt_;
    std::string keyUpPending_;  // the key of `key NAME`, released at the next frame
    fm::Vec2 lastAt_;           // where the script last put the pointer; `up` lifts it there
    bool queuedAny_ = false;
    bool stopped_ = false;
    std::string failure_;
    fm::Engine* engine_ = nullptr;
    ScriptOptions options_;
    ScriptHooks hooks_;
    fm::InputEvents given_;     // what the script queued in this frame, for hooks_.queued
    int64_t lowestFrame_ = 1;   // while loading: the earliest frame the next line can run in
    bool optionsOver_ = false;  // while loading: a command came, so no option may follow
};
