// The command line: one table of options (flag, the value it takes, where the value goes, its help
// line) that parses the arguments, prints the usage and --help, and is the README's table of options.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/simulate.h"
#include "bot/autoplay.h"

// What the command line says, as given: nothing here is decided yet (AppSetup does that).
struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    uint64_t frames = 0;  // 0: no limit
    std::string prefs;
    std::string lang;
    uint64_t seed = 0;
    bool seeded = false;
    std::string scene;
    int mission = -1;  // --mission N; -1: none
    bool watch = false;
    std::string dumpState;
    std::string script;
    std::string screenshot;
    uint64_t atFrame = 0;
    std::string screenshotDir;
    int width = 1280, height = 720;
    bool windowGiven = false;
    std::string record;
    bool fullscreen = false;
    bool noAds = false;
    std::string assets;
    bool checkMissions = false;
    bool autoplay = false;
    fm::AutoplayOptions bot;
    std::string autoplayLog;
    std::string autoplayFrom;  // the progress the bot starts from, kept in memory
    uint64_t simulate = 0;     // runs; 0: no simulation
    SimulateOptions sim;
    bool frameStats = false;
};

// What an option's value is, and how it is checked before it reaches AppOptions.
enum class ValueKind {
    None,      // a flag on its own
    Whole,     // a whole number from `least` to `most`
    Text,      // any text but the empty one
    Folder,    // a folder that exists
    Size,      // WxH in pixels, each side from kSmallestWindow to kLargestWindow
    Missions,  // A-B or one mission
    Language,  // a language code such as ru or en
    Style,     // full or passive, which may be left out
};

// An option's value once checked: `whole` for numbers, `text` for text, `first`/`last` for a range of
// missions or a size's width and height.
struct OptionValue {
    uint64_t whole = 0;
    std::string text;
    int first = 0, last = 0;
};

struct OptionSpec {
    std::string_view flag;   // "--frames"
    std::string_view value;  // how the help names the value: "N", "FILE"; empty for a flag
    ValueKind kind = ValueKind::None;
    uint64_t least = 0, most = UINT64_MAX;                   // of a Whole
    void (*set)(AppOptions&, const OptionValue&) = nullptr;  // where the value goes
    std::string_view help;                                   // the README's words
    std::string_view alias = {};                             // a short form: "-h"
};

// Every option, in the order --help and the README list them.
std::span<const OptionSpec> OptionTable();

// The window sizes --window takes, in pixels on each side.
constexpr int kSmallestWindow = 64, kLargestWindow = 16384;

struct CommandLine {
    AppOptions options;
    std::string error;  // why the command line is refused (exit code 2), or empty
    bool ok() const { return error.empty(); }
};

// Reads the arguments after the program's name. Pure apart from --assets, which must name a folder.
CommandLine ParseCommandLine(std::span<const std::string> args);

// The usage lines ("usage: forward-march [--headless] ..."), from the table.
std::string UsageText();
// --help: the usage, then each option with its help line, wrapped to `columns`.
std::string HelpText(size_t columns = 100);
// The option as the help's left column and the README's first column write it: "--window WxH",
// "--help, -h".
std::string OptionCell(const OptionSpec& o);

// The option nearest to a mistyped `arg` ("--frmaes": "--frames"), or empty when none is near.
std::string NearestOption(std::string_view arg);
