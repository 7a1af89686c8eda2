#include "app/app.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <variant>

#include "ads/house_advert.h"
#include "app/content_folder.h"
#include "app/mission_driver.h"
#include "app/session_backend.h"
#include "app/simulate.h"
#include "bot/autoplay.h"
#include "content/demo_scene.h"
#include "content/mission.h"
#include "content/scenes.h"
#include "core/comfort.h"
#include "core/state_dump.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/json_reader.h"
#include "platform/random.h"
#include "platform/report.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"

namespace {

int BadCommandLine(const std::string& why) {
    fm::Report("command line", why);
    std::fputs(UsageText().c_str(), stderr);
    return kBadCommandLine;
}

void Put(fm::PreferencesStore& store, const std::string& key, const fm::PreferencesStore::Value& value) {
    if (const int* i = std::get_if<int>(&value))
        store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

// prefs.json in SDL's per-user preference folder; empty (a store in memory) when there is none.
std::string PlayerPrefsFile() {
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

// --check-missions: every mission file read and checked, one line per problem on stdout, as a report
// writes it.
int CheckMissions() {
    fm::RegisterPlaceableKinds();
    const fm::ContentProblems problems = fm::CheckContent();
    for (const fm::ContentProblem& p : problems) std::printf("forward-march: %s\n", p.Text().c_str());
    const std::string folder = (fm::AssetsFolder() / "missions").string();
    fm::Report(folder, problems.empty() ? "every mission is good"
                                        : std::to_string(problems.size()) +
                                              (problems.size() == 1 ? " problem" : " problems"));
    return problems.empty() ? 0 : 1;
}

// Opens an output the run writes as it goes, the way --record does: a FIFO that no one reads is refused
// at once rather than waited on.
std::FILE* OpenOutput(const std::string& file, std::string& error) {
    const int fd = fm::OpenInPlace(file, error);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        error = std::strerror(errno);
        close(fd);
    }
    return f;
}

}  // namespace

std::string SceneList(const std::vector<std::string>& names) {
    // Names that differ only in a number at the end (Stage_0 … Stage_19) are one entry.
    struct Entry {
        std::string prefix;
        std::vector<int> numbers;  // empty: a name without a number
    };
    std::vector<Entry> entries;
    for (const std::string& name : names) {
        size_t digits = name.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
        if (digits == name.size() || digits == 0 || name.size() - digits > 6) {
            entries.push_back({name, {}});
            continue;
        }
        const std::string prefix = name.substr(0, digits);
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.prefix == prefix && !e.numbers.empty(); });
        if (it == entries.end()) it = entries.insert(entries.end(), {prefix, {}});
        it->numbers.push_back(std::stoi(name.substr(digits)));
    }
    std::string out;
    for (Entry& e : entries) {
        if (!out.empty()) out += ", ";
        std::sort(e.numbers.begin(), e.numbers.end());
        const bool run =
            e.numbers.size() > 2 && e.numbers.back() - e.numbers.front() + 1 == int(e.numbers.size());
        if (e.numbers.empty()) {
            out += e.prefix;
        } else if (run) {
            out += e.prefix + std::to_string(e.numbers.front()) + " … " + e.prefix +
                   std::to_string(e.numbers.back());
        } else {
            for (size_t i = 0; i < e.numbers.size(); ++i)
                out += (i ? ", " : "") + e.prefix + std::to_string(e.numbers[i]);
        }
    }
    return out;
}

AppRun::AppRun(AppSetup setup, std::string self) : setup_(std::move(setup)), self_(std::move(self)) {}

AppRun::~AppRun() {
    // The drivers hold the engine; the engine, the session and the back end go in that order.
    bot_.reset();
    mission_.reset();
    engine_.reset();
    session_.reset();
    backend_.reset();
    if (botLog_) std::fclose(botLog_);
}

std::optional<int> AppRun::Content() {
    const AppOptions& o = setup_.options;
    // An installed binary reads the content installed with it; --assets overrides either.
    if (const std::filesystem::path installed = InstalledContentFolder(); !installed.empty())
        fm::SetAssetsFolder(installed);
    if (!o.assets.empty()) fm::SetAssetsFolder(o.assets);
    if (o.version) {
        std::printf("Forward March %s\ncontent: %s\nsounds: %s\n", FM_VERSION, fm::AssetsFolder().c_str(),
                    fm::Resources::SoundFolder().c_str());
        return 0;
    }
    std::error_code ec;
    if (o.assets.empty() && !std::filesystem::is_directory(fm::AssetsFolder() / "art", ec)) {
        fm::Report(
            fm::AssetsFolder().string(),
            "the game's content is not here; reinstall the game, or name its folder with --assets DIR");
        return kCannotStart;
    }
    if (o.checkMissions) return CheckMissions();
    if (o.simulate > 0) {
        SimulateOptions sim = o.sim;
        sim.runs = static_cast<int>(o.simulate);
        sim.seed = o.seeded ? o.seed : 1;
        sim.passive = o.bot.style == fm::AutoplayOptions::Style::Passive;
        sim.assets = o.assets;
        std::FILE* out = nullptr;
        if (!sim.out.empty()) {
            std::string error;
            if (!(out = OpenOutput(sim.out, error)))
                return BadCommandLine("--simulate-out: cannot write " + sim.out + ": " + error);
        }
        const int code = Simulate(sim, self_, out);
        if (out) std::fclose(out);
        return code;
    }
    if (o.mission >= 0 && !o.watch) {
        // Checked before a window opens: the author sees every problem at once, and nothing starts.
        fm::RegisterPlaceableKinds();
        const fm::MissionLoad load = fm::LoadMission(o.mission);
        if (!load.ok()) {
            fm::ReportProblems(load.problems);
            fm::Report("--mission", "mission " + std::to_string(o.mission) + " cannot start (" +
                                        std::to_string(load.problems.size()) +
                                        (load.problems.size() == 1 ? " problem" : " problems") +
                                        "); --check-missions checks them all");
            return kCannotStart;
        }
    }
    return std::nullopt;
}

std::optional<int> AppRun::Inputs() {
    const AppOptions& o = setup_.options;
    if (!o.script.empty()) {
        std::string error;
        bool unreadable = false;
        if (!script_.Load(o.script, error, unreadable)) {
            fm::Report("script", error);
            return unreadable ? kBadCommandLine : kScriptFailed;
        }
    }
    if (!o.record.empty()) {
        std::string error;
        if (!recorder_.RecordTo(o.record, error)) return BadCommandLine("--record: " + error);
    }
    if (o.autoplay && !o.autoplayLog.empty()) {
        std::string error;
        if (!(botLog_ = OpenOutput(o.autoplayLog, error)))
            return BadCommandLine("--autoplay-log: cannot write " + o.autoplayLog + ": " + error);
    }
    setup_.TakeRecording(script_.options());
    return std::nullopt;
}

std::optional<int> AppRun::OpenBackend() {
    const AppOptions& o = setup_.options;
    fm::Random::Seed(setup_.seed);
    if (o.headless) {
        auto h = std::make_unique<fm::HeadlessBackend>(setup_.screen, setup_.lang);
        headless_ = h.get();
        backend_ = std::move(h);
        return std::nullopt;
    }
    fm::SdlOptions so;
    so.title = "Forward March";
    so.screenshotPrefix = "forward-march";
    so.screenshotFolder = setup_.captureFolder.string();
    so.width = setup_.windowWidth;
    so.height = setup_.windowHeight;
    so.fullscreen = o.fullscreen;
    so.language = setup_.lang;
    so.screenshotFile = o.screenshot;
    so.screenshotFrame = o.atFrame;
    so.pictureCache = fm::DefaultPictureCache("forward-march");
    // The frame just drawn, as it is presented.
    if (o.frameStats)
        so.onPresent = [this] {
            stats_.Shown();
            if (window_) stats_.Drawn(window_->drawStats().overdraw);
        };
    std::string error;
    backend_ = fm::MakeSdlBackend(so, error);
    if (!backend_) {
        fm::Report("window", error);
        return kCannotStart;
    }
    window_ = dynamic_cast<fm::SdlBackend*>(backend_.get());
    return std::nullopt;
}

std::optional<int> AppRun::Preferences() {
    using Saves = AppSetup::Saves;
    const std::string file = setup_.saves == Saves::NamedFile    ? setup_.options.prefs
                             : setup_.saves == Saves::PlayerFile ? PlayerPrefsFile()
                                                                 : std::string();
    prefs_ = std::make_unique<fm::PreferencesStore>(file);
    // The comfort settings' own store beside the save, kept and filled the same way.
    comfort_ = std::make_unique<fm::PreferencesStore>(Comfort::FileBeside(file));
    auto startFrom = [](fm::PreferencesStore& store, const auto& saves) {  // key and value pairs
        for (const auto& [key, value] : saves) Put(store, key, value);
        store.Save();
    };
    if (setup_.saves == Saves::Recorded) {
        startFrom(*prefs_, setup_.recordedSaves);
        startFrom(*comfort_, setup_.recordedComfort);
    }
    if (setup_.saves == Saves::FromFile) {
        const std::string& from = setup_.options.autoplayFrom;
        std::error_code missing;
        if (!std::filesystem::exists(from, missing))
            return BadCommandLine("--autoplay-from: there is no file " + fm::Quoted(from));
        const fm::PreferencesStore saved(from);  // read, never written
        if (!saved.LoadNote().empty()) fm::Report("preferences store", saved.LoadNote());
        startFrom(*prefs_, saved.Values());
    }
    Comfort::Use(*comfort_);
    return std::nullopt;
}

std::optional<int> AppRun::Drivers() {
    const AppOptions& o = setup_.options;
    recorder_.SetFolder(setup_.captureFolder);
    recorder_.KeepForF9(setup_.keepSessionForF9);
    recorder_.Begin({.seed = setup_.seed,
                     .lang = LanguageCode(backend_->Language()) ? backend_->Language() : "en",
                     .scene = setup_.firstScene,
                     .adverts = setup_.adverts,
                     .screen = backend_->ScreenSize(),
                     .saves = prefs_->Values(),
                     .comfort = comfort_->Values(),
                     .assets = o.assets,
                     .mission = o.mission});
    fm::HeadlessBackend* headless = headless_;
    session_ = std::make_unique<SessionBackend>(
        *backend_, recorder_,
        headless ? std::function<void(fm::Vec2)>([headless](fm::Vec2 s) { headless->SetScreen(s); })
                 : nullptr);
    if (setup_.recordedTime) session_->PlayRecordedTime();

    engine_ = std::make_unique<fm::Engine>(*session_, *prefs_);
    fm::Engine& engine = *engine_;
    fm::RegisterDemoScene(engine);
    fm::RegisterScenes(engine);
    fm::SetAdverts(MakeAdvertService(!setup_.adverts));
    const std::string& first = setup_.firstScene;
    if (!engine.HasScene(first)) {
        const std::string why =
            "no scene is named " + fm::Quoted(first) + "; the scenes are " + SceneList(engine.SceneNames());
        if (!o.scene.empty()) return BadCommandLine("--scene: " + why);
        fm::Report("script", o.script + ": " + why);
        return kScriptFailed;
    }
    engine.StartIn(first);
    if (!o.script.empty())
        script_.Attach(engine, {.frameSeconds = [this](double s) { session_->SetFrameSeconds(s); },
                                .screen = [this](fm::Vec2 size) { session_->SetScreen(size); },
                                .queued = [this](const fm::InputEvents& e) { recorder_.Scripted(e); }});
    fm::AutoplayOptions botOptions = o.bot;
    botOptions.quitWhenDone = o.headless;
    bot_ = std::make_unique<fm::Autoplay>(botOptions);
    if (o.autoplay) {
        if (botLog_) {
            bot_->onAttempt = [this](const fm::Attempt& a) {
                const std::string line = fm::AttemptLine(a) + "\n";
                std::fputs(line.c_str(), botLog_);
                std::fflush(botLog_);  // each battle as it is fought: a run that dies keeps the rest
            };
        }
        // What the bot does goes into a recording as a script's input would.
        bot_->onQueued = [this](const fm::InputEvents& e) { recorder_.Scripted(e); };
        bot_->Attach(engine);
    }
    if (o.mission >= 0) {
        mission_ = std::make_unique<MissionDriver>(o.mission, o.watch);
        mission_->Attach(engine);
    }
    if (o.frameStats) {
        engine.SetProfiling(true);
        // Each frame's phases are read at the start of the next (and of the last, after the run).
        engine.onFrameStart = [this, before = std::move(engine.onFrameStart)] {
            if (before) before();
            if (engine_->clock().frame == 0) return;
            stats_.Profiled(engine_->profile().Last());
            if (setup_.options.headless) stats_.Shown();
        };
    }
    return std::nullopt;
}

bool AppRun::Over() const {
    const uint64_t most = setup_.options.frames;
    return engine_->quitRequested() || (most && engine_->clock().frame >= most);
}

bool AppRun::Frame() {
    if (Over()) return false;
    engine_->RunFrame();
    return !Over();
}

void AppRun::Run() {
    while (Frame()) {
    }
}

int AppRun::ExitCode() {
    const AppOptions& o = setup_.options;
    fm::PreferencesStore& prefs = *prefs_;
    if (prefs.Changed()) prefs.Save();          // the run's last save
    if (comfort_->Changed()) comfort_->Save();  // a comfort setting whose save failed gets one more try
    recorder_.Finish();
    if (o.frameStats) {
        stats_.Profiled(engine_->profile().Last());
        if (o.headless) stats_.Shown();
        if (auto* window = dynamic_cast<fm::SdlBackend*>(backend_.get()))
            stats_.Pictures(window->sprites().rasterised(), window->sprites().fromStore());
        stats_.Print(stdout);
    }

    int code = 0;
    if (!o.dumpState.empty()) {
        std::string error;
        if (!WriteStateDump(o.dumpState, error)) {
            fm::Report("state dump", error);
            code = kCannotStart;
        }
    }
    if (!bot_->failure().empty() && code == 0)
        code = kCannotStart;                                   // a mission cannot start; the bot said so
    if (!recorder_.Whole() && code == 0) code = kCannotStart;  // each cut recording said so when it stopped
    if (script_.failed()) {
        fm::Report("script", script_.failure());
        code = kScriptFailed;
    }
    // The last save failed: the player must hear of it.
    if (prefs.Changed()) {
        fm::Report("preferences store", "progress since the last good save was not stored in " +
                                            prefs.File().string() + ": " + prefs.SaveError());
        if (code == 0) code = kProgressNotSaved;
    }
    return code;
}
