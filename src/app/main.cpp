// forward-march: plays in a window, or headless for tests and automation.
#include <SDL.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "ads/house_advert.h"
#include "app/content_folder.h"
#include "app/frame_stats.h"
#include "app/recorder.h"
#include "app/script_runner.h"
#include "app/session_backend.h"
#include "app/simulate.h"
#include "bot/autoplay.h"
#include "content/demo_scene.h"
#include "content/mission.h"
#include "content/scenes.h"
#include "core/campaign.h"
#include "core/state_dump.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/report.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"

namespace {

// Exit codes: 2 for the command line, 3 for a script line that cannot run, 4 when the progress of the
// run could not be saved.
constexpr int kBadCommandLine = 2;
constexpr int kScriptFailed = 3;
constexpr int kProgressNotSaved = 4;

// The window sizes --window takes, in pixels on each side.
constexpr uint64_t kSmallestWindow = 64, kLargestWindow = 16384;

struct Options {
    bool headless = false;
    uint64_t frames = 0;
    std::string prefs;
    std::string lang;
    uint64_t seed = 0;
    bool seeded = false;
    std::string scene;
    std::string dumpState;
    std::string script;
    std::string screenshot;
    uint64_t atFrame = 0;
    int width = 1280, height = 720;
    bool windowGiven = false;
    std::string record;
    bool fullscreen = false;
    bool noAds = false;
    std::string assets;
    bool checkMissions = false;
    bool version = false;
    bool autoplay = false;
    fm::AutoplayOptions bot;
    std::string autoplayLog;
    uint64_t simulate = 0;  // runs; 0: no simulation
    SimulateOptions sim;
    bool frameStats = false;
};

[[noreturn]] void Usage(const std::string& why) {
    fm::Report("command line", why);
    std::fprintf(
        stderr,
        "usage: forward-march [--headless] [--frames N] [--prefs FILE] [--lang CODE] [--seed N]\n"
        "                     [--scene NAME] [--script FILE] [--record FILE] [--dump-state FILE]\n"
        "                     [--screenshot FILE --at-frame N] [--window WxH] [--fullscreen]\n"
        "                     [--no-ads] [--assets DIR] [--check-missions] [--version] [--frame-stats]\n"
        "                     [--autoplay [full|passive]] [--autoplay-until N] [--autoplay-log FILE]\n"
        "                     [--simulate RUNS [--simulate-out FILE] [--simulate-missions A-B]\n"
        "                      [--simulate-jobs N] [--simulate-limit S]]\n");
    std::exit(kBadCommandLine);
}

// Digits only, no sign or blank, and a value that fits: "4294967360" is not 64 by wrapping around.
bool ParseWhole(std::string_view text, uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

uint64_t Number(const std::string& opt, const char* text, uint64_t least = 0,
                uint64_t most = std::numeric_limits<uint64_t>::max()) {
    uint64_t v = 0;
    if (!ParseWhole(text, v) || v < least || v > most) {
        std::string want = "a whole number";
        if (least > 0 || most < std::numeric_limits<uint64_t>::max())
            want += " from " + std::to_string(least) + " to " + std::to_string(most);
        Usage(opt + " wants " + want + ", not " + fm::Quoted(text));
    }
    return v;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage(a + " needs a value");
            return argv[++i];
        };
        auto text = [&]() -> std::string {
            std::string v = value();
            if (v.empty()) Usage(a + " needs a value");
            return v;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            o.frames = Number(a, value(), 1);
        } else if (a == "--prefs") {
            o.prefs = text();
        } else if (a == "--lang") {
            o.lang = text();
            if (!LanguageCode(o.lang))
                Usage("--lang wants a language code such as ru or en, not " + fm::Quoted(o.lang));
        } else if (a == "--seed") {
            o.seed = Number(a, value());
            o.seeded = true;
        } else if (a == "--scene") {
            o.scene = text();
        } else if (a == "--dump-state") {
            o.dumpState = text();
        } else if (a == "--script") {
            o.script = text();
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--assets") {
            o.assets = text();
            std::error_code ec;
            if (!std::filesystem::is_directory(o.assets, ec))
                Usage("--assets: " + fm::Quoted(o.assets) + " is not a folder");
        } else if (a == "--check-missions") {
            o.checkMissions = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frame-stats") {
            o.frameStats = true;
        } else if (a == "--screenshot") {
            o.screenshot = text();
        } else if (a == "--at-frame") {
            o.atFrame = Number(a, value());
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--window") {
            const std::string_view v = value();
            const size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            if (x == v.npos || !ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h))
                Usage("--window wants WxH, such as 1280x720, not " + fm::Quoted(v));
            if (w < kSmallestWindow || h < kSmallestWindow || w > kLargestWindow || h > kLargestWindow)
                Usage("--window wants each side from " + std::to_string(kSmallestWindow) + " to " +
                      std::to_string(kLargestWindow) + " pixels, not " + fm::Quoted(v));
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            o.windowGiven = true;
        } else if (a == "--record") {
            o.record = text();
        } else if (a == "--autoplay") {
            o.autoplay = true;
            if (i + 1 < argc &&
                (std::strcmp(argv[i + 1], "full") == 0 || std::strcmp(argv[i + 1], "passive") == 0))
                o.bot.style = std::strcmp(argv[++i], "passive") == 0 ? fm::AutoplayOptions::Style::Passive
                                                                     : fm::AutoplayOptions::Style::Full;
        } else if (a == "--autoplay-until") {
            o.bot.lastMission = static_cast<int>(Number(a, value(), 0, kMissionCount - 1));
        } else if (a == "--autoplay-log") {
            o.autoplayLog = text();
        } else if (a == "--simulate") {
            o.simulate = Number(a, value(), 1, 100000);
        } else if (a == "--simulate-out") {
            o.sim.out = text();
        } else if (a == "--simulate-missions") {
            const std::string v = text();
            if (!ParseMissionRange(v, o.sim.firstMission, o.sim.lastMission))
                Usage("--simulate-missions wants A-B or one mission, from 0 to " +
                      std::to_string(kMissionCount - 1) + ", not " + fm::Quoted(v));
        } else if (a == "--simulate-jobs") {
            o.sim.jobs = static_cast<int>(Number(a, value(), 1, 1024));
        } else if (a == "--simulate-limit") {
            o.sim.limitSeconds = static_cast<int>(Number(a, value(), 1, 86400));
        } else {
            Usage("unknown option " + fm::Quoted(a));
        }
    }
    if (o.autoplay && !o.script.empty()) Usage("--autoplay and --script both drive the pointer: give one");
    return o;
}

// prefs.json in SDL's per-user preference folder; empty (a store in memory) when there is none.
std::string DefaultPrefsFile() {
    char* dir = SDL_GetPrefPath("ForwardMarch", "forward-march");
    if (!dir) {
        fm::Report("saves", std::string("no folder for them (") + SDL_GetError() +
                                "); progress is kept for this run only");
        return {};
    }
    std::string file = std::string(dir) + "prefs.json";
    SDL_free(dir);
    return file;
}

// --check-missions: every mission file read and checked, one line per problem on stdout.
int CheckMissions() {
    fm::RegisterPlaceableKinds();
    const fm::ContentProblems problems = fm::CheckMissions();
    for (const fm::ContentProblem& p : problems) std::printf("%s\n", p.Text().c_str());
    const std::string folder = (fm::AssetsFolder() / "missions").string();
    fm::Report(folder, problems.empty() ? "every mission is good"
                                        : std::to_string(problems.size()) +
                                              (problems.size() == 1 ? " problem" : " problems"));
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    fm::SetProgramName("forward-march");
    const Options opt = Parse(argc, argv);
    // An installed binary reads the content installed with it; --assets overrides either.
    if (const std::filesystem::path installed = InstalledContentFolder(); !installed.empty())
        fm::SetAssetsFolder(installed);
    if (!opt.assets.empty()) fm::SetAssetsFolder(opt.assets);
    if (opt.version) {
        std::printf("Forward March %s\ncontent: %s\nsounds: %s\n", FM_VERSION, fm::AssetsFolder().c_str(),
                    fm::Resources::SoundFolder().c_str());
        return 0;
    }
    std::error_code ec;
    if (opt.assets.empty() && !std::filesystem::is_directory(fm::AssetsFolder() / "art", ec)) {
        fm::Report(
            fm::AssetsFolder().string(),
            "the game's content is not here; reinstall the game, or name its folder with --assets DIR");
        return 1;
    }
    if (opt.checkMissions) return CheckMissions();
    if (opt.simulate > 0) {
        SimulateOptions sim = opt.sim;
        sim.runs = static_cast<int>(opt.simulate);
        sim.seed = opt.seeded ? opt.seed : 1;
        sim.passive = opt.bot.style == fm::AutoplayOptions::Style::Passive;
        sim.assets = opt.assets;
        return Simulate(sim, argv[0]);
    }

    ScriptRunner script;
    if (!opt.script.empty()) {
        std::string error;
        bool unreadable = false;
        if (!script.Load(opt.script, error, unreadable)) {
            fm::Report("script", error);
            return unreadable ? kBadCommandLine : kScriptFailed;
        }
    }
    Recorder recorder;
    if (!opt.record.empty()) {
        std::string error;
        if (!recorder.RecordTo(opt.record, error)) Usage("--record: " + error);
    }

    // A recording says how its run began; what the command line says wins.
    const ScriptOptions& recorded = script.options();
    const uint64_t seed = opt.seeded ? opt.seed : recorded.seed.value_or(1);
    const std::string lang = !opt.lang.empty() ? opt.lang : recorded.lang;
    const bool adverts = !opt.noAds && recorded.adverts.value_or(true);
    fm::Random::Seed(seed);

    FrameStats stats;
    std::unique_ptr<fm::Backend> backend;
    fm::HeadlessBackend* headless = nullptr;
    if (opt.headless) {
        const fm::Vec2 screen = opt.windowGiven ? fm::Vec2{float(opt.width), float(opt.height)}
                                                : recorded.screen.value_or(fm::Vec2{1920, 1080});
        auto h = std::make_unique<fm::HeadlessBackend>(screen, lang);
        headless = h.get();
        backend = std::move(h);
    } else {
        fm::SdlOptions so;
        so.title = "Forward March";
        so.screenshotPrefix = "forward-march";
        so.width = opt.width;
        so.height = opt.height;
        if (!opt.windowGiven && recorded.screen) {
            so.width = static_cast<int>(recorded.screen->x);
            so.height = static_cast<int>(recorded.screen->y);
        }
        so.fullscreen = opt.fullscreen;
        so.language = lang;
        so.screenshotFile = opt.screenshot;
        so.screenshotFrame = opt.atFrame;
        so.pictureCache = fm::DefaultPictureCache("forward-march");
        if (opt.frameStats) so.onPresent = [&stats] { stats.Shown(); };
        std::string error;
        backend = fm::MakeSdlBackend(so, error);
        if (!backend) {
            fm::Report("window", error);
            return 1;
        }
    }

    // A recording replays on the saved progress it began with, kept in memory: the player's own saves
    // stay as they are. --prefs FILE plays it on that file instead.
    // The bot plays a new game in memory unless --prefs names a file: it never plays on with the player's
    // own progress.
    const bool recordedSaves = recorded.recording && opt.prefs.empty();
    fm::PreferencesStore prefs(recordedSaves || (opt.autoplay && opt.prefs.empty()) ? std::string()
                               : opt.prefs.empty()                                  ? DefaultPrefsFile()
                                                                                    : opt.prefs);
    if (recordedSaves) {
        for (const auto& [key, value] : recorded.saves) {
            if (const int* i = std::get_if<int>(&value))
                prefs.SetInt(key, *i);
            else if (const float* f = std::get_if<float>(&value))
                prefs.SetFloat(key, *f);
            else
                prefs.SetString(key, std::get<std::string>(value));
        }
        prefs.Save();
    }

    // The application opens "Loader"; --scene opens another as if it had started there.
    const std::string first = !opt.scene.empty()        ? opt.scene
                              : !recorded.scene.empty() ? recorded.scene
                                                        : "Loader";
    recorder.Begin({.seed = seed,
                    .lang = LanguageCode(backend->Language()) ? backend->Language() : "en",
                    .scene = first,
                    .adverts = adverts,
                    .screen = backend->ScreenSize(),
                    .saves = prefs.Values(),
                    .assets = opt.assets});
    SessionBackend session(
        *backend, recorder,
        headless ? std::function<void(fm::Vec2)>([headless](fm::Vec2 s) { headless->SetScreen(s); })
                 : nullptr);
    if (recorded.recording) session.PlayRecordedTime();

    fm::Engine engine(session, prefs);
    fm::RegisterDemoScene(engine);
    fm::RegisterScenes(engine);
    fm::SetAdverts(MakeAdvertService(!adverts));
    if (!engine.HasScene(first)) {
        if (!opt.scene.empty()) Usage("--scene: no scene is named " + fm::Quoted(first));
        fm::Report("script", opt.script + ": no scene is named " + fm::Quoted(first));
        return kScriptFailed;
    }
    engine.StartIn(first);
    if (!opt.script.empty())
        script.Attach(engine, {.frameSeconds = [&](double s) { session.SetFrameSeconds(s); },
                               .screen = [&](fm::Vec2 size) { session.SetScreen(size); },
                               .queued = [&](const fm::InputEvents& e) { recorder.Scripted(e); }});
    fm::AutoplayOptions botOptions = opt.bot;
    botOptions.quitWhenDone = opt.headless;
    fm::Autoplay bot(botOptions);
    std::ofstream botLog;
    if (opt.autoplay) {
        if (!opt.autoplayLog.empty()) {
            botLog.open(opt.autoplayLog, std::ios::trunc);
            if (!botLog) Usage("--autoplay-log: cannot write " + fm::Quoted(opt.autoplayLog));
            bot.onAttempt = [&botLog](const fm::Attempt& a) { botLog << fm::AttemptLine(a) << std::endl; };
        }
        // What the bot does goes into a recording as a script's input would.
        bot.onQueued = [&](const fm::InputEvents& e) { recorder.Scripted(e); };
        bot.Attach(engine);
    }
    if (opt.frameStats) {
        // Each frame's phases are read at the start of the next (and of the last, after the run).
        engine.onFrameStart = [&, before = engine.onFrameStart] {
            if (before) before();
            if (engine.clock().frame == 0) return;
            stats.Profiled(engine.profile().Last());
            if (opt.headless) stats.Shown();
        };
    }

    engine.Run(opt.frames);
    recorder.Finish();
    if (opt.frameStats) {
        stats.Profiled(engine.profile().Last());
        if (opt.headless) stats.Shown();
        if (auto* window = dynamic_cast<fm::SdlBackend*>(backend.get()))
            stats.Pictures(window->sprites().rasterised(), window->sprites().fromStore());
        stats.Print(stdout);
    }

    int code = 0;
    if (!opt.dumpState.empty()) {
        std::string error;
        if (!WriteStateDump(opt.dumpState, error)) {
            fm::Report("state dump", error);
            code = 1;
        }
    }
    if (script.failed()) {
        fm::Report("script", script.failure());
        code = kScriptFailed;
    }
    if (!bot.failure().empty() && code == 0) code = 1;  // a mission cannot start; the bot has said so
    // The last save failed (the engine saved at the end of the run): the player must hear of it.
    if (prefs.Changed()) {
        fm::Report("preferences store", "progress since the last good save was not stored in " +
                                            prefs.File().string() + ": " + prefs.SaveError());
        if (code == 0) code = kProgressNotSaved;
    }
    return code;
}
