// The command line in this process: the option table against the README, mistyped options, and the
// start-up's decisions (AppSetup), whose order says what a recording's options give way to.
#include "app/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/app_setup.h"
#include "app/capture_folder.h"
#include "app/script_runner.h"
#include "app_fixture.h"
#include "temp_dir.h"

namespace {

struct Row {
    std::string option, meaning;
};

// The rows of the README's table of options, as text: backticks off the first column, `\|` as `|`.
std::vector<Row> ReadmeOptions() {
    std::ifstream in(std::string(FM_SOURCE_DIR) + "/README.md");
    std::vector<Row> rows;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "## Options") inside = true;
        if (!inside) continue;
        if (!rows.empty() && !line.starts_with("|")) break;
        if (!line.starts_with("| `")) continue;
        std::vector<std::string> cells;
        std::string cell;
        for (size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
                cell += '|';
                ++i;
            } else if (line[i] == '|') {
                cells.push_back(cell.substr(1, cell.size() - 2));  // the blank on each side
                cell.clear();
            } else {
                cell += line[i];
            }
        }
        if (cells.size() != 2) continue;
        std::erase(cells[0], '`');
        rows.push_back({cells[0], cells[1]});
    }
    return rows;
}

std::string Markdown(const OptionSpec& o) {
    std::string cell = "`" + std::string(o.flag) + (o.value.empty() ? "" : " " + std::string(o.value)) + "`";
    if (!o.alias.empty()) cell += ", `" + std::string(o.alias) + "`";
    auto escaped = [](std::string_view text) {
        std::string out;
        for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
        return out;
    };
    return "| " + escaped(cell) + " | " + escaped(o.help) + " |";
}

TEST(Options, TheReadmeTableIsTheOptionTable) {
    const std::vector<Row> readme = ReadmeOptions();
    std::string expected;  // what the README's rows should read, to paste when they differ
    for (const OptionSpec& o : OptionTable()) expected += Markdown(o) + "\n";
    ASSERT_EQ(readme.size(), OptionTable().size()) << "the README's rows should be:\n" << expected;
    for (size_t i = 0; i < readme.size(); ++i) {
        const OptionSpec& o = OptionTable()[i];
        EXPECT_EQ(readme[i].option, OptionCell(o)) << "row " << i << "; the README's rows should be:\n"
                                                   << expected;
        EXPECT_EQ(readme[i].meaning, o.help) << OptionCell(o);
    }
}

TEST(Options, TheHelpHoldsTheUsageAndEveryOptionWithItsWords) {
    const std::string help = HelpText();
    EXPECT_TRUE(help.starts_with(UsageText())) << help;
    std::string flat;  // the help's words without its line breaks and indents
    std::istringstream words(help);
    for (std::string w; words >> w;) flat += w + " ";
    for (const OptionSpec& o : OptionTable()) {
        std::string helpWords;
        std::istringstream in{std::string(o.help)};
        for (std::string w; in >> w;) helpWords += w + " ";
        EXPECT_NE(flat.find(OptionCell(o) + " " + helpWords), std::string::npos) << OptionCell(o);
    }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
}

// The program itself: --help and -h print the usage and the table on stdout and end well, whatever else
// the line holds; a mistyped option ends with code 2, its name and the nearest one.
TEST_F(App, HelpPrintsTheTableAndAMistypedOptionIsNamed) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* out;  // on stdout
        const char* err;  // on stderr
    } cases[] = {
        {{"--help"}, 0, "usage: forward-march [--help] [--version]", ""},
        {{"-h"}, 0, "  --watch                     with `--mission`: every saved change", ""},
        {{"--frames", "3", "-h", "--bogus"}, 0, "options:\n", ""},
        {{"--frmaes", "3"},
         2,
         "",
         "forward-march: command line: unknown option \"--frmaes\"; did you mean --frames?"},
        {{"--mision", "3"}, 2, "", "did you mean --mission?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Result r = Run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(Read("stdout.txt").find(c.out), std::string::npos) << Read("stdout.txt");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.code == 0) {
            EXPECT_EQ(Read("stdout.txt"), HelpText());
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find("usage: forward-march"), std::string::npos) << r.err;
        }
    }
}

TEST(Options, EveryScriptCommandIsInTheScriptOptionsHelp) {
    std::string_view script;
    for (const OptionSpec& o : OptionTable())
        if (o.flag == "--script") script = o.help;
    for (const ScriptRunner::VerbName& v : ScriptRunner::Verbs())
        if (!v.recorded) {
            EXPECT_NE(script.find("`" + std::string(v.name)), std::string::npos) << v.name;
        }
}

TEST(Options, AMistypedOptionIsNamedWithTheNearestOne) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
        const char* suggests;  // null: nothing is near enough to guess
    } cases[] = {
        {{"--frmaes", "3"}, "unknown option \"--frmaes\"", "did you mean --frames?"},
        {{"--headles"}, "unknown option \"--headles\"", "did you mean --headless?"},
        {{"-headless"}, "unknown option \"-headless\"", "did you mean --headless?"},
        {{"--Seed", "3"}, "unknown option \"--Seed\"", "did you mean --seed?"},
        {{"--scnee", "Map"}, "unknown option \"--scnee\"", "did you mean --scene?"},
        {{"--simulate-o", "x.json"}, "unknown option \"--simulate-o\"", "did you mean --simulate-out?"},
        {{"--frames=10"}, "unknown option \"--frames=10\"", "its value goes after a blank: --frames 10"},
        {{"--help-me"}, "unknown option \"--help-me\"", nullptr},
        {{"--bogus"}, "unknown option \"--bogus\"", nullptr},
        {{"stray"}, "unknown option \"stray\"", nullptr},
        {{"--headless", "-x"}, "unknown option \"-x\"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CommandLine line = ParseCommandLine(c.args);
        ASSERT_FALSE(line.ok());
        EXPECT_NE(line.error.find(c.says), std::string::npos) << line.error;
        if (c.suggests)
            EXPECT_NE(line.error.find(c.suggests), std::string::npos) << line.error;
        else
            EXPECT_EQ(line.error.find("did you mean"), std::string::npos) << line.error;
        EXPECT_NE(line.error.find("--help lists the options"), std::string::npos) << line.error;
    }
}

TEST(Options, OptionsThatNeedEachOtherOrExcludeEachOtherAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--watch"}, "--watch watches the file of --mission N"},
        {{"--mission", "3", "--scene", "Map"}, "give one of --mission and --scene"},
        {{"--mission", "20"}, "--mission wants a whole number from 0 to 19, not \"20\""},
        {{"--mission", "-1"}, "--mission wants a whole number from 0 to 19, not \"-1\""},
        {{"--mission", "3.0"}, "--mission wants a whole number from 0 to 19"},
        {{"--mission"}, "--mission needs a value"},
        {{"--screenshot-dir", ""}, "--screenshot-dir needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_NE(line.error.find(c.says), std::string::npos) << line.error;
    }
    // --help wins over everything else on the line, even what would be refused.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"-h"},
                                                 {"--watch", "-h"},
                                                 {"--headless", "--help", "--frames", "3"}}) {
        const CommandLine line = ParseCommandLine(args);
        EXPECT_TRUE(line.ok()) << line.error;
        EXPECT_TRUE(line.options.help);
    }
}

// What the run starts from: the command line first, then a recording for what it leaves open.
TEST(AppSetup, ARecordingFillsOnlyWhatTheCommandLineLeavesOpen) {
    ScriptOptions recording;
    recording.recording = true;
    recording.seed = 7;
    recording.lang = "ru";
    recording.scene = "Map";
    recording.adverts = true;
    recording.screen = fm::Vec2{960, 540};
    recording.saves = {{"stars", 3}};
    ScriptOptions script;  // a hand-written script: no `recording` line, though it may set a seed
    script.seed = 9;

    using Saves = AppSetup::Saves;
    struct Case {
        std::vector<std::string> args;
        const ScriptOptions* recorded;
        uint64_t seed;
        const char* lang;
        const char* scene;
        bool adverts;
        fm::Vec2 screen;
        Saves saves;
    } cases[] = {
        {{}, nullptr, 1, "", "Loader", true, {1920, 1080}, Saves::PlayerFile},
        {{"--headless"}, &recording, 7, "ru", "Map", true, {960, 540}, Saves::Recorded},
        {{"--seed", "8", "--lang", "en", "--scene", "Ammo", "--no-ads", "--window", "800x600"},
         &recording,
         8,
         "en",
         "Ammo",
         false,
         {800, 600},
         Saves::Recorded},
        {{"--prefs", "mine.json"}, &recording, 7, "ru", "Map", true, {960, 540}, Saves::NamedFile},
        {{"--mission", "4"}, &recording, 7, "ru", "Loader", true, {960, 540}, Saves::Recorded},
        {{"--mission", "4"}, nullptr, 1, "", "Loader", true, {1920, 1080}, Saves::Memory},
        {{"--headless"}, &script, 9, "", "Loader", true, {1920, 1080}, Saves::PlayerFile},
        {{"--autoplay"}, nullptr, 1, "", "Loader", true, {1920, 1080}, Saves::Memory},
        {{"--autoplay", "--prefs", "bot.json"},
         nullptr,
         1,
         "",
         "Loader",
         true,
         {1920, 1080},
         Saves::NamedFile},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown + (c.recorded == &recording ? "+ recording" : c.recorded ? "+ script" : ""));
        const CommandLine line = ParseCommandLine(c.args);
        ASSERT_TRUE(line.ok()) << line.error;
        AppSetup s = AppSetup::From(line.options, {.home = "/home/p"});
        if (c.recorded) s.TakeRecording(*c.recorded);
        EXPECT_EQ(s.seed, c.seed);
        EXPECT_EQ(s.lang, c.lang);
        EXPECT_EQ(s.firstScene, c.scene);
        EXPECT_EQ(s.adverts, c.adverts);
        EXPECT_EQ(s.screen.x, c.screen.x);
        EXPECT_EQ(s.screen.y, c.screen.y);
        // A window takes the same size as the screen headless stands in for, unless none was given.
        if (c.screen.x != 1920) {
            EXPECT_EQ(s.windowWidth, static_cast<int>(c.screen.x));
        }
        EXPECT_EQ(s.saves, c.saves);
        EXPECT_EQ(s.recordedTime, c.recorded == &recording);
        if (c.saves == Saves::Recorded) {
            EXPECT_EQ(s.recordedSaves.size(), 1u);
        }
    }
}

TEST(AppSetup, TheSessionIsKeptForF9OnlyWhereF9CanBePressed) {
    struct Case {
        std::vector<std::string> args;
        bool kept;
    } cases[] = {
        {{}, true},                                     // a window: the player's key
        {{"--autoplay"}, true},                         // the bot's demo in a window
        {{"--headless", "--script", "run.txt"}, true},  // a script's `key F9`
        {{"--headless", "--autoplay"}, false},          // nothing can press it
        {{"--headless", "--frames", "100"}, false},
        {{"--headless", "--record", "run.txt"}, false},  // the file takes it as it goes
    };
    for (const Case& c : cases) {
        const AppSetup s = AppSetup::From(ParseCommandLine(c.args).options, {});
        EXPECT_EQ(s.keepSessionForF9, c.kept) << (c.args.empty() ? "" : c.args.back());
    }
}

TEST(CaptureFolder, ThePicturesFolderOfTheUserElseHomeElseHere) {
    const TempDir scratch("fm_capture");
    const std::filesystem::path config = scratch / "config";
    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                "XDG_PICTURES_DIR=\"$HOME/Изображения\"\n";
    const std::filesystem::path bare = scratch / "bare";  // no user-dirs.dirs in it
    struct Case {
        UserFolders user;
        std::filesystem::path folder;
    } cases[] = {
        {{.pictures = "/p/Pics", .config = config.string(), .home = "/home/p"}, "/p/Pics/forward-march"},
        {{.config = config.string(), .home = "/home/p"}, "/home/p/Изображения/forward-march"},
        {{.pictures = "relative", .config = config.string(), .home = "/home/p"},
         "/home/p/Изображения/forward-march"},
        {{.config = bare.string(), .home = "/home/p"}, "/home/p/Pictures/forward-march"},
        {{.home = (scratch / "home").string()}, scratch / "home" / "Pictures" / "forward-march"},
        {{}, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        EXPECT_EQ(CaptureFolder(c.user), c.folder);
    }
    // --screenshot-dir names it for the run.
    const AppSetup s = AppSetup::From(ParseCommandLine({{"--screenshot-dir", "/tmp/shots"}}).options, {});
    EXPECT_EQ(s.captureFolder, "/tmp/shots");
}

TEST(SceneList, NumberedScenesAreOneEntry) {
    EXPECT_EQ(SceneList({"Ammo", "Loader", "Stage_0", "Stage_1", "Stage_10", "Stage_2", "Upgrade"}),
              "Ammo, Loader, Stage_0, Stage_1, Stage_2, Stage_10, Upgrade");
    std::vector<std::string> names = {"Loader", "Map"};
    for (int n = 0; n < 20; ++n) names.push_back("Stage_" + std::to_string(n));
    EXPECT_EQ(SceneList(names), "Loader, Map, Stage_0 … Stage_19");
    EXPECT_EQ(SceneList({"Demo2", "Demo3", "Map"}), "Demo2, Demo3, Map");
}

}  // namespace
