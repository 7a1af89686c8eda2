// The program's run as named steps over an AppSetup, in the order main takes them: the content, the
// script and the files the run writes, the back end, the saved progress, what drives the game, the
// frames, and the exit code. Each step before the frames may end the program with its code.
//
// The frames are a step of their own so that a platform with a main loop of its own (a browser) can run
// one frame per call of its loop instead of Run().
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/app_setup.h"
#include "app/frame_stats.h"
#include "app/recorder.h"
#include "app/script_runner.h"

namespace fm {
class Autoplay;
class Backend;
class Engine;
class HeadlessBackend;
class PreferencesStore;
class SdlBackend;
}  // namespace fm

class MissionDriver;
class SessionBackend;

// Exit codes: 1 the game cannot start, or a file the run writes could not be written; 2 the command
// line; 3 a script line that cannot run; 4 the progress of the run could not be saved.
constexpr int kCannotStart = 1;
constexpr int kBadCommandLine = 2;
constexpr int kScriptFailed = 3;
constexpr int kProgressNotSaved = 4;

class AppRun {
  public:
    // `self`: the program as started (argv[0]), which --simulate runs again.
    AppRun(AppSetup setup, std::string self);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // The content folder, and what ends there: --version, missing content, --check-missions,
    // --simulate, a --mission whose file has problems.
    std::optional<int> Content();
    // --script read and checked, --record and --autoplay-log opened, all before a window opens; then a
    // recording's own options fill what the command line left open.
    std::optional<int> Inputs();
    // Headless, or a window.
    std::optional<int> OpenBackend();
    // The store of saved progress: the player's file, --prefs, or memory.
    std::optional<int> Preferences();
    // The engine and its scenes in the first scene, and what drives them: the script or the bot,
    // --mission, the recorder, --frame-stats.
    std::optional<int> Drivers();
    // One frame; false once the run is over (quit, or --frames reached).
    bool Frame();
    // Frames until the run is over.
    void Run();
    // After the last frame: the progress saved, the recordings closed, the state dumped; the code the
    // program exits with.
    int ExitCode();

    const AppSetup& setup() const { return setup_; }
    fm::Engine* engine() { return engine_.get(); }
    // Bytes of the session the recorder keeps for F9 (benchmarks look).
    size_t keptSessionBytes() const { return recorder_.keptBytes(); }

  private:
    bool Over() const;

    AppSetup setup_;
    std::string self_;
    ScriptRunner script_;
    Recorder recorder_;
    std::FILE* botLog_ = nullptr;
    FrameStats stats_;
    std::unique_ptr<fm::Backend> backend_;
    fm::SdlBackend* window_ = nullptr;  // the back end, when it is a window's
    fm::HeadlessBackend* headless_ = nullptr;
    std::unique_ptr<fm::PreferencesStore> prefs_;
    std::unique_ptr<fm::PreferencesStore> comfort_;  // the comfort settings' store, beside the save
    std::unique_ptr<SessionBackend> session_;
    std::unique_ptr<fm::Engine> engine_;
    std::unique_ptr<fm::Autoplay> bot_;
    std::unique_ptr<MissionDriver> mission_;
};

// The scenes by name, for a message: "Ammo, End, Loader, Map, Stage_0 … Stage_19, Upgrade".
std::string SceneList(const std::vector<std::string>& names);
