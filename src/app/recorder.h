// A recording of the session: what the player did, frame by frame, as a script that replays it (see
// script_runner.h for the lines). The session is kept from its start, so a recording asked for with F9
// in the middle of a battle still replays from the start of the run to the moment F9 ended it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/prefs.h"

class Recorder {
  public:
    // The run as it starts: what a replay must repeat besides the input.
    struct Start {
        uint64_t seed = 1;
        std::string lang, scene;
        bool adverts = true;  // the house advert; false: none
        fm::Vec2 screen;      // pixels
        std::map<std::string, fm::PreferencesStore::Value> saves;
        std::map<std::string, fm::PreferencesStore::Value> comfort;  // the comfort settings' store
        std::string assets;  // --assets, when given: a replay needs the same content
        int mission = -1;    // --mission, when given: a replay needs it too
    };
    // The session is kept in memory for F9 up to `mostKept` bytes: no longer than a replay can read.
    explicit Recorder(size_t mostKept = ScriptRunner::kMostBytes) : mostKept_(mostKept) {}
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Where F9's recordings go (made when the first is); the current folder until set.
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // Whether F9 can come at all (a window, a script): only then is the session kept in memory for it.
    // Headless under the bot nothing can press F9, and a long run would only fill the memory.
    void KeepForF9(bool keep) { keep_ = keep; }

    // --record FILE: the whole session goes to `file`, ended when the run ends. Opened before anything
    // else, so a file that cannot be written stops the program before a window opens. False with `error`.
    bool RecordTo(const std::string& file, std::string& error);
    // The session starts: its header, before the first frame.
    void Begin(const Start& start);
    // F9: starts a numbered recording in the folder (forward-march-recording-001.txt, the first number
    // free, never over an earlier one), or ends the one it started.
    void Toggle();

    // What happened in the frame now starting, in the order the engine takes it: the back end's events,
    // then the script's, then the frame's length, which closes the frame.
    void Screen(fm::Vec2 size);
    void Polled(const fm::InputEvents& events);
    void Scripted(const fm::InputEvents& events);
    void FrameEnds(double seconds);
    // The run is over after its last frame: every open recording ends there.
    void Finish();

    // F9 is the recorder's own key: it never reaches a recording, or the game.
    static bool IsRecorderKey(const std::string& key);

    uint64_t frame() const { return frame_; }
    // No recording of the run was cut short (a full disk, a pipe no one reads any more): each that was
    // is reported once, when it happens, and the game goes on without it.
    bool Whole() const;
    // Bytes of the session kept in memory (tests look: it never passes the limit).
    size_t keptBytes() const { return log_.size(); }

  private:
    struct Output {
        std::FILE* file = nullptr;
        std::string name;
        bool numbered = false;
        bool cut = false;  // a write failed: the file stops there
    };
    void Take(const fm::InputEvents& events);
    void Write(const std::string& text);
    void Put(Output& out, const std::string& text);
    // A write to `out` failed with `error`: said once, and the file is closed where it stopped.
    void Cut(Output& out, int error);
    void End(Output& out);
    void StartNumbered();

    std::string log_;  // the session so far, header included; dropped once it outgrows mostKept_
    size_t mostKept_;
    bool dropped_ = false;  // the session outgrew what a replay can read: F9 cannot record it
    bool keep_ = true;
    std::filesystem::path folder_ = ".";
    std::vector<Output> outputs_;
    uint64_t frame_ = 0;          // frames closed so far
    uint64_t lastFrameLine_ = 0;  // the frame of the last `frame` line written
    bool toggle_ = false;         // F9 came in this frame
    bool screenChanged_ = false;
    fm::Vec2 screen_;
    fm::InputEvents frameEvents_;  // this frame's, in the engine's order
};
