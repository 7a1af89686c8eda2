// How a run starts, decided before anything is opened: from the command line, then, for what the command
// line leaves open, from a recording's own options. A plain value, so tests build one without a process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/capture_folder.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "platform/math.h"
#include "platform/prefs.h"

struct AppSetup {
    AppOptions options;  // the command line as given

    uint64_t seed = 1;
    std::string lang;             // stands in for the device's language; empty: the device's own
    bool adverts = true;          // the house advert; false: none (--no-ads)
    fm::Vec2 screen{1920, 1080};  // headless: the screen it stands in for
    int windowWidth = 1280, windowHeight = 720;
    std::string firstScene = "Loader";

    // Where the progress of the run is kept.
    enum class Saves {
        PlayerFile,  // the player's own, in SDL's per-user folder
        NamedFile,   // --prefs FILE
        Memory,      // a new game that no file keeps (--autoplay, --mission)
        Recorded,    // in memory, from the `save` lines a recording began with
        FromFile,    // in memory, from a saved file that is only read (--autoplay-from)
    };
    Saves saves = Saves::PlayerFile;
    std::vector<std::pair<std::string, fm::PreferencesStore::Value>> recordedSaves;
    std::vector<std::pair<std::string, fm::PreferencesStore::Value>> recordedComfort;  // its `comfort` lines
    bool recordedTime = false;  // a recording replays: its frames last what it says, else 1/60 s

    std::filesystem::path captureFolder;  // where F12's screenshots and F9's recordings go
    // Whether F9 can be asked for, so the session is kept for it: in a window, or by a script's `key F9`.
    // Headless without a script (the bot, a bare run) nothing can press it.
    bool keepSessionForF9 = true;

    // The command line's decisions; a recording's come after (TakeRecording).
    static AppSetup From(const AppOptions& options, const UserFolders& user);
    // A recording says how its run began: its seed, language, first scene, adverts, screen size and saved
    // progress. Each fills only what the command line left open, so `--seed 8` replays the same input
    // with other random numbers.
    void TakeRecording(const ScriptOptions& recorded);
};
