#include "app/script_runner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/state_dump.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/report.h"
#include "platform/ui.h"

namespace {

// The longest wait a line may ask for, in frames: about 31 years. Longer is surely a mistake, and the
// count must not run out.
constexpr int64_t kMostWaitFrames = 60'000'000'000;
constexpr double kMostWaitSeconds = kMostWaitFrames / 60.0;
constexpr int64_t kDefaultAwait = 60 * 60;  // frames a wait-shown or wait-scene takes at most, if not told

// Seconds of a wait as frames, when it is a number of seconds that can be counted.
bool WaitSeconds(std::string_view s, int64_t& frames) {
    double seconds = 0;
    if (!fm::ParseNumber(s, seconds, 0.0, kMostWaitSeconds)) return false;
    frames = std::llround(seconds * 60.0);
    return true;
}

std::string_view Trim(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The line without its comment: `#` at the start or after a blank.
std::string_view StripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// A JSON string at the start of `text` ("a \"b\"" and the like): the string, and what follows it.
bool JsonString(std::string_view text, std::string& out, std::string_view& rest) {
    if (text.empty() || text[0] != '"') return false;
    size_t i = 1;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    if (i >= text.size()) return false;
    const nlohmann::json j = nlohmann::json::parse(text.substr(0, i + 1), nullptr, false);
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    rest = Trim(text.substr(i + 1));
    return true;
}

// Why `raw` is not a line of text (a control byte, bytes that are not UTF-8), or nothing.
std::string NotText(std::string_view raw) {
    char why[96];
    for (size_t i = 0; i < raw.size();) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c >= 0x20 && c < 0x7f) {  // the common case, at once
            ++i;
            continue;
        }
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) {
            std::snprintf(why, sizeof why, "byte 0x%02X at column %zu: this is not a script (binary data?)",
                          c, i + 1);
            return why;
        }
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= raw.size();
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            std::snprintf(why, sizeof why, "byte 0x%02X at column %zu is not UTF-8 text", c, i + 1);
            return why;
        }
        i += len;
    }
    return {};
}

// The line of `text` at `at` without its end of line, and `at` past it; `ended` tells whether it had one.
// Stops at `limit` bytes with `tooLong` set: a line of binary data is not looked at whole.
bool ReadLine(std::string_view text, size_t& at, std::string_view& raw, size_t limit, bool& ended,
              bool& tooLong) {
    raw = {};
    ended = tooLong = false;
    if (at >= text.size()) return false;
    const size_t end = text.find('\n', at);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    tooLong = stop - at > limit;
    raw = text.substr(at, std::min(stop - at, limit));
    ended = end != std::string_view::npos;
    at = ended ? end + 1 : text.size();
    return true;
}

// Frames as the seconds a script line gives them: 1800 frames are "30".
std::string Seconds(int64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(frames) / 60.0);
    return text;
}

}  // namespace

// A line cut into its verb, the words after it, and the rest of the line as it stands (names may hold a
// blank: "AC Back").
struct ScriptRunner::Words {
    std::string_view verb, rest;
    std::vector<std::string_view> args;

    explicit Words(std::string_view text) {
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && blank(text[i])) ++i;
            const size_t from = i;
            while (i < text.size() && !blank(text[i])) ++i;
            if (i > from) {
                if (verb.empty())
                    verb = text.substr(from, i - from);
                else
                    args.push_back(text.substr(from, i - from));
            }
        }
        rest = Trim(text.substr(verb.size()));
    }
    // The two words X Y as a point read straight into floats, so that a recorded pointer lands on
    // exactly its pixel.
    bool Point(fm::Vec2& p) const {
        return args.size() == 2 && fm::ParseNumber(args[0], p.x) && fm::ParseNumber(args[1], p.y);
    }
};

// A verb of the script: the command it makes, the parser of the rest of its line, and what its line
// holds, for the message when it holds something else. `option`: a line of the run's options, which
// comes before every command and once; `recorded`: written by recordings, not by hand.
struct ScriptRunner::Verb {
    std::string_view name;
    Kind kind;
    bool (ScriptRunner::*take)(const Verb&, const Words&, std::string&);
    std::string_view wants;
    bool option = false;
    bool recorded = false;
};

const ScriptRunner::Verb ScriptRunner::kVerbs[] = {
    {"wait", Kind::Wait, &ScriptRunner::TakeSeconds, "seconds, such as wait 0.5"},
    {"frames", Kind::Frames, &ScriptRunner::TakeFrames, "a whole number"},
    {"press", Kind::Press, &ScriptRunner::TakeName, "the name of a shown object"},
    {"down", Kind::DownName, &ScriptRunner::TakeNameOrPoint, "the name of a shown object"},
    {"move", Kind::MoveAt, &ScriptRunner::TakePoint, "two numbers, X and Y"},
    {"world-down", Kind::WorldDown, &ScriptRunner::TakePoint, "two numbers, X and Y"},
    {"world-move", Kind::WorldMove, &ScriptRunner::TakePoint, "two numbers, X and Y"},
    {"up", Kind::Up, &ScriptRunner::TakeUp, "nothing, or X and Y"},
    {"key", Kind::Key, &ScriptRunner::TakeName, "the name of a key, such as key Escape"},
    {"focus", Kind::Focus, &ScriptRunner::TakeFocus, "lost, gained or minimised"},
    {"dump", Kind::Dump, &ScriptRunner::TakeName, "a file name"},
    {"screenshot", Kind::Screenshot, &ScriptRunner::TakeName, "a file name"},
    {"wait-shown", Kind::WaitShown, &ScriptRunner::TakeAwaited, "report 30"},
    {"wait-scene", Kind::WaitScene, &ScriptRunner::TakeAwaited, "Map 10"},
    {"quit", Kind::Quit, &ScriptRunner::TakeNothing, "nothing after it"},
    // The lines of recordings.
    {"frame", Kind::AtFrame, &ScriptRunner::TakeFrame,
     "a frame number from 1 on, and may give its seconds: frame 120 0.0167", false, true},
    {"key-down", Kind::KeyDown, &ScriptRunner::TakeKeyName, "key-down Escape", false, true},
    {"key-up", Kind::KeyUp, &ScriptRunner::TakeKeyName, "key-up Escape", false, true},
    {"screen", Kind::Screen, &ScriptRunner::TakeScreen,
     "a width and a height in pixels, such as screen 1280 720", false, true},
    // The run's options.
    {"recording", Kind::Quit, &ScriptRunner::TakeRecording, "", true, true},
    {"seed", Kind::Quit, &ScriptRunner::TakeSeed, "a whole number", true, true},
    {"lang", Kind::Quit, &ScriptRunner::TakeLang, "a language code such as ru or en", true, true},
    {"scene", Kind::Quit, &ScriptRunner::TakeScene, "the name of a scene, such as scene Loader", true, true},
    {"adverts", Kind::Quit, &ScriptRunner::TakeAdverts, "house or none", true, true},
    {"save", Kind::Quit, &ScriptRunner::TakeSave, "a key in quotes, a type and a value", true, true},
    {"comfort", Kind::Quit, &ScriptRunner::TakeSave, "a key in quotes, a type and a value", true, true},
};

std::vector<ScriptRunner::VerbName> ScriptRunner::Verbs() {
    std::vector<VerbName> out;
    for (const Verb& v : kVerbs) out.push_back({v.name, v.recorded});
    return out;
}

template <class T>
T ScriptRunner::Command::Get() const {
    static_assert(sizeof(T) <= sizeof payload);
    T v;
    std::memcpy(&v, payload, sizeof v);
    return v;
}

template <class T>
void ScriptRunner::Command::Set(T v) {
    static_assert(sizeof(T) <= sizeof payload);
    std::memcpy(payload, &v, sizeof v);
}

fm::Vec2 ScriptRunner::Command::at() const {
    float xy[2];
    std::memcpy(xy, payload, sizeof xy);
    return {xy[0], xy[1]};
}

void ScriptRunner::Command::SetAt(fm::Vec2 p) {
    const float xy[2] = {p.x, p.y};
    std::memcpy(payload, xy, sizeof xy);
}

static_assert(sizeof(int64_t) == sizeof(double));

// Two or three letters, then nothing or a part that starts with one of the four signs. "en",
// "pt_BR" and "en_US.UTF-8" pass; "engl" has too many letters, and "en1" has a digit where a sign
// is needed.
bool LanguageCode(const std::string& code) {
    size_t letters = 0;
    while (letters < code.size() && std::isalpha(static_cast<unsigned char>(code[letters]))) ++letters;
    if (letters < 2 || letters > 3) return false;
    for (size_t i = letters; i < code.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (!std::isalnum(c) && !std::strchr("_-.@", c)) return false;
    }
    return letters == code.size() || std::strchr("_-.@", code[letters]);
}

bool ScriptRunner::Load(const std::string& file, std::string& error, bool& unreadable) {
    file_ = file;
    unreadable = false;
    std::string whole, problem;
    if (fm::ReadRegularFile(file, ScriptRunner::kMostBytes, whole, problem) != fm::FileRead::Ok) {
        error = "cannot read the script " + file + ": it " + problem;
        unreadable = true;
        return false;
    }
    auto bad = [&](uint32_t line, const std::string& why) {
        error = file + " line " + std::to_string(line) + ": " + why;
        return false;
    };
    // A line is at most one command, or a frame and its length: room for every line at once, and
    // what a recording of timed frames needs more grows once.
    commands_.reserve(static_cast<size_t>(std::count(whole.begin(), whole.end(), '\n')) + 1);
    std::string_view raw;
    std::string why;
    uint32_t line = 0;
    size_t at = 0;
    bool ended = true, tooLong = false;
    while (ReadLine(whole, at, raw, kMaxLine, ended, tooLong)) {
        ++line;
        if (tooLong)
            return bad(line, "longer than " + std::to_string(kMaxLine) + " bytes: this is not a script line");
        if (line == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);  // a byte-order mark
        if (why = NotText(raw); !why.empty()) return bad(line, why);
        if (!ended && options_.recording)
            return bad(line, "the recording is cut short: the file ends inside this line");
        if (!ParseLine(raw, line, why)) return bad(line, why);
    }
    if (options_.recording && (commands_.empty() || commands_.back().kind != Kind::Quit))
        return bad(line, "the recording is cut short: it ends without its closing quit");
    // A copy to the exact size costs both copies at once: worth it only for much room to spare.
    if (commands_.capacity() - commands_.size() > commands_.size() / 8) commands_.shrink_to_fit();
    decltype(interned_)().swap(interned_);  // only loading looks texts and keys up
    decltype(savedKeys_)().swap(savedKeys_);
    decltype(comfortKeys_)().swap(comfortKeys_);
    return true;
}

bool ScriptRunner::ParseLine(std::string_view raw, uint32_t line, std::string& why) {
    const std::string_view text = Trim(StripComment(raw));
    if (text.empty()) return true;
    const Words words(text);
    line_ = line;
    for (const Verb& v : kVerbs) {
        if (v.name != words.verb) continue;
        if (v.option && optionsOver_) {
            why = std::string(v.name) + " belongs before the first input or wait line";
            return false;
        }
        return (this->*v.take)(v, words, why);
    }
    why = "unknown command " + fm::Quoted(words.verb);
    return false;
}

uint32_t ScriptRunner::Intern(std::string_view text) {
    const auto [it, added] = interned_.try_emplace(std::string(text), static_cast<uint32_t>(texts_.size()));
    if (added) texts_.emplace_back(text);
    return it->second;
}

const std::string& ScriptRunner::TextOf(const Command& c) const {
    const bool awaited = c.kind == Kind::WaitShown || c.kind == Kind::WaitScene;
    return texts_[awaited ? waits_[c.text()].text : c.text()];
}

// ---- the parsers of the table's lines

namespace {
std::string Wants(std::string_view verb, std::string_view what) {
    return std::string(verb) + " wants " + std::string(what);
}
}  // namespace

bool ScriptRunner::TakeSeconds(const Verb& v, const Words& w, std::string& why) {
    int64_t frames = 0;
    if (w.args.size() != 1 || !WaitSeconds(w.args[0], frames)) {
        why = Wants(v.name, v.wants) + " (at most " + Seconds(kMostWaitFrames) + " s)";
        return false;
    }
    Command c{.kind = v.kind, .line = line_};
    c.Set<int64_t>(frames);
    Add(c);
    return true;
}

bool ScriptRunner::TakeFrames(const Verb& v, const Words& w, std::string& why) {
    int64_t frames = 0;
    if (w.args.size() != 1 || !fm::ParseNumber(w.args[0], frames, int64_t{0}, kMostWaitFrames)) {
        why = Wants(v.name, v.wants) + " (at most " + std::to_string(kMostWaitFrames) + ")";
        return false;
    }
    Command c{.kind = v.kind, .line = line_};
    c.Set<int64_t>(frames);
    Add(c);
    return true;
}

bool ScriptRunner::TakeName(const Verb& v, const Words& w, std::string& why) {
    if (w.rest.empty()) {
        why = Wants(v.name, v.wants);
        return false;
    }
    Command c{.kind = v.kind, .line = line_};
    c.Set<uint32_t>(Intern(w.rest));
    Add(c);
    return true;
}

bool ScriptRunner::TakeNameOrPoint(const Verb& v, const Words& w, std::string& why) {
    fm::Vec2 p;
    if (!w.Point(p)) return TakeName(v, w, why);  // down NAME
    Command c{.kind = Kind::DownAt, .line = line_};
    c.SetAt(p);
    Add(c);
    return true;
}

bool ScriptRunner::TakePoint(const Verb& v, const Words& w, std::string& why) {
    fm::Vec2 p;
    if (!w.Point(p)) {
        why = Wants(v.name, v.wants);
        return false;
    }
    Command c{.kind = v.kind, .line = line_};
    c.SetAt(p);
    Add(c);
    return true;
}

bool ScriptRunner::TakeNothing(const Verb& v, const Words& w, std::string& why) {
    if (!w.args.empty()) {
        why = std::string(v.name) + " takes " + std::string(v.wants);
        return false;
    }
    Add({.kind = v.kind, .line = line_});
    return true;
}

bool ScriptRunner::TakeUp(const Verb& v, const Words& w, std::string& why) {
    fm::Vec2 p;
    if (!w.Point(p)) return TakeNothing(v, w, why);
    Command c{.kind = Kind::Up, .small = 1, .line = line_};
    c.SetAt(p);
    Add(c);
    return true;
}

bool ScriptRunner::TakeFocus(const Verb& v, const Words& w, std::string& why) {
    static constexpr std::pair<std::string_view, fm::FocusEvent> kEvents[] = {
        {"lost", fm::FocusEvent::Lost},
        {"gained", fm::FocusEvent::Gained},
        {"minimised", fm::FocusEvent::Minimised}};
    for (const auto& [word, event] : kEvents)
        if (w.args.size() == 1 && w.args[0] == word) {
            Add({.kind = v.kind, .small = static_cast<uint8_t>(event), .line = line_});
            return true;
        }
    why = Wants(v.name, v.wants);
    return false;
}

bool ScriptRunner::TakeAwaited(const Verb& v, const Words& w, std::string& why) {
    int64_t frames = kDefaultAwait;
    if (w.args.empty() || w.args.size() > 2 || (w.args.size() == 2 && !WaitSeconds(w.args[1], frames))) {
        why = std::string(v.name) + " wants a name and at most seconds after it, such as " +
              std::string(v.name) + " " + std::string(v.wants) + " (at most " + Seconds(kMostWaitFrames) +
              " s)";
        return false;
    }
    waits_.push_back({Intern(w.args[0]), frames});
    Command c{.kind = v.kind, .line = line_};
    c.Set<uint32_t>(static_cast<uint32_t>(waits_.size() - 1));
    Add(c);
    return true;
}

bool ScriptRunner::TakeFrame(const Verb& v, const Words& w, std::string& why) {
    int64_t n = 0;
    double seconds = 0;
    if (w.args.empty() || w.args.size() > 2 || !fm::ParseNumber(w.args[0], n, int64_t{1}, kMostWaitFrames) ||
        (w.args.size() == 2 &&
         !fm::ParseNumber(w.args[1], seconds, 0.0, double(std::numeric_limits<float>::max())))) {
        why = Wants(v.name, v.wants);
        return false;
    }
    if (n < lowestFrame_) {
        why = "frame " + std::string(w.args[0]) + " comes after frame " + std::to_string(lowestFrame_) +
              ": frame numbers never go back";
        return false;
    }
    Command c{.kind = Kind::AtFrame, .line = line_};
    c.Set<int64_t>(n);
    Add(c);
    if (w.args.size() == 2) {
        Command t{.kind = Kind::FrameTime, .line = line_};
        t.Set<double>(seconds);
        Add(t);
    }
    return true;
}

bool ScriptRunner::TakeKeyName(const Verb& v, const Words& w, std::string& why) {
    std::string name(w.rest);  // as it stands, or in JSON quotes when it has a # or a quote in it
    std::string_view after;
    if (w.rest.empty() ||
        (w.rest[0] == '"' && (!JsonString(w.rest, name, after) || !after.empty() || name.empty()))) {
        why = std::string(v.name) + " wants the name of a key, such as " + std::string(v.wants);
        return false;
    }
    Command c{.kind = v.kind, .line = line_};
    c.Set<uint32_t>(Intern(name));
    Add(c);
    return true;
}

bool ScriptRunner::TakeScreen(const Verb& v, const Words& w, std::string& why) {
    int64_t width = 0, height = 0;
    if (w.args.size() != 2 || !fm::ParseNumber(w.args[0], width, int64_t{1}, int64_t{16384}) ||
        !fm::ParseNumber(w.args[1], height, int64_t{1}, int64_t{16384})) {
        why = Wants(v.name, v.wants);
        return false;
    }
    const fm::Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    if (optionsOver_) {  // the window's size from this frame on
        Command c{.kind = Kind::Screen, .line = line_};
        c.SetAt(size);
        Add(c);
    } else if (options_.screen) {
        why = "screen is given twice before the game starts";
        return false;
    } else {
        options_.screen = size;  // the size to start with
    }
    return true;
}

namespace {
bool Once(std::string_view verb, bool given, std::string& why) {
    if (given) why = std::string(verb) + " is given twice";
    return !given;
}
}  // namespace

bool ScriptRunner::TakeRecording(const Verb& v, const Words& w, std::string& why) {
    if (!Once(v.name, options_.recording, why)) return false;
    if (w.args.size() != 1 || w.args[0] != "1") {
        why = "recording " + std::string(w.rest) + ": this game reads recordings of format 1";
        return false;
    }
    options_.recording = true;
    return true;
}

bool ScriptRunner::TakeSeed(const Verb& v, const Words& w, std::string& why) {
    uint64_t seed = 0;
    if (w.args.size() != 1 || !fm::ParseNumber(w.args[0], seed)) {
        why = Wants(v.name, v.wants);
        return false;
    }
    if (!Once(v.name, options_.seed.has_value(), why)) return false;
    options_.seed = seed;
    return true;
}

bool ScriptRunner::TakeLang(const Verb& v, const Words& w, std::string& why) {
    if (w.args.size() != 1 || !LanguageCode(std::string(w.args[0]))) {
        why = Wants(v.name, v.wants);
        return false;
    }
    if (!Once(v.name, !options_.lang.empty(), why)) return false;
    options_.lang = w.args[0];
    return true;
}

bool ScriptRunner::TakeScene(const Verb& v, const Words& w, std::string& why) {
    if (w.args.size() != 1) {
        why = Wants(v.name, v.wants);
        return false;
    }
    if (!Once(v.name, !options_.scene.empty(), why)) return false;
    options_.scene = w.args[0];
    return true;
}

bool ScriptRunner::TakeAdverts(const Verb& v, const Words& w, std::string& why) {
    if (w.args.size() != 1 || (w.args[0] != "house" && w.args[0] != "none")) {
        why = Wants(v.name, v.wants);
        return false;
    }
    if (!Once(v.name, options_.adverts.has_value(), why)) return false;
    options_.adverts = w.args[0] == "house";
    return true;
}

// save "KEY" int|float|string VALUE
bool ScriptRunner::TakeSave(const Verb& v, const Words& w, std::string& why) {
    std::string key, text;
    std::string_view tail;
    if (!JsonString(w.rest, key, tail)) {
        why = Wants(v.name, v.wants);
        return false;
    }
    const size_t blank = tail.find_first_of(" \t");
    const std::string_view type = tail.substr(0, blank);
    const std::string_view value = blank == std::string_view::npos ? "" : Trim(tail.substr(blank));
    const std::string named = std::string(v.name) + " \"" + key + "\"";
    fm::PreferencesStore::Value saved;
    if (type == "int") {
        int i = 0;
        if (!fm::ParseNumber(value, i)) {
            why = named + ": not an int";
            return false;
        }
        saved = i;
    } else if (type == "float") {
        float f = 0;  // read as a float, never through a double, so it is the very value saved
        if (!fm::ParseNumber(value, f)) {
            why = named + ": not a float";
            return false;
        }
        saved = f;
    } else if (type == "string") {
        std::string_view after;
        if (!JsonString(value, text, after) || !after.empty()) {
            why = named + ": a string in quotes";
            return false;
        }
        saved = text;
    } else {
        why = named + " wants int, float or string, not \"" + std::string(type) + "\"";
        return false;
    }
    // Each key once, looked up as it comes: a save of 220 000 keys is read in a blink, not in a minute.
    const bool comfort = std::string_view(v.name) == "comfort";  // a comfort setting, or a key of the save
    if (!(comfort ? comfortKeys_ : savedKeys_).insert(key).second) {
        why = named + " is given twice";
        return false;
    }
    (comfort ? options_.comfort : options_.saves).emplace_back(std::move(key), std::move(saved));
    return true;
}

void ScriptRunner::Add(Command c) {
    static_assert(sizeof(Command) == 16, "a command stays small: a script may hold millions of them");
    optionsOver_ = true;
    switch (c.kind) {
        case Kind::Wait:
        case Kind::Frames:
            lowestFrame_ += c.frames();
            break;
        case Kind::Press:
        case Kind::Key:
            ++lowestFrame_;  // the release comes a frame later
            break;
        case Kind::AtFrame:
            lowestFrame_ = c.frames();
            break;
        default:
            break;  // wait-shown and wait-scene may take no frame at all
    }
    commands_.push_back(c);
}

// The callback holds `this`, so the runner must stay alive and in place for as long as the engine
// can call it. Whatever onFrameStart held before is replaced.
void ScriptRunner::Attach(fm::Engine& engine, ScriptHooks hooks) {
    engine_ = &engine;
    hooks_ = std::move(hooks);
    engine.onFrameStart = [this] { OnFrameStart(); };
}

// Sets stopped_ as well as asking the engine to quit, so no further commands run if more frames
// begin before it ends.
void ScriptRunner::Fail(const Command& c, const std::string& why) {
    failure_ = file_ + " line " + std::to_string(c.line) + ": " + why;
    stopped_ = true;
    engine_->Quit();
}

// Each event goes both to the engine and into given_, which is shown to the `queued` hook at the
// end of the frame start. The place is remembered for an `up` that gives none.
void ScriptRunner::Queue(fm::PointerEvent::Kind kind, fm::Vec2 at) {
    engine_->QueuePointer({kind, at});
    given_.pointer.push_back({kind, at});
    lastAt_ = at;
    queuedAny_ = true;
}

void ScriptRunner::QueueKey(std::string key, bool down) {
    // The copy for given_ has to be made before the key is moved into the engine's event.
    given_.keys.push_back({key, down});
    engine_->QueueKey({std::move(key), down});
}

void ScriptRunner::QueueFocus(fm::FocusEvent e) {
    engine_->QueueFocus(e);
    given_.focus.push_back(e);
}

// Wraps RunFrameStart so that the hook is called once with everything queued in this frame,
// whichever of its early returns was taken.
void ScriptRunner::OnFrameStart() {
    RunFrameStart();
    if (hooks_.queued && (!given_.pointer.empty() || !given_.keys.empty() || !given_.focus.empty()))
        hooks_.queued(given_);
    given_.Clear();
}

void ScriptRunner::RunFrameStart() {
    if (upPending_) {
        Queue(fm::PointerEvent::Kind::Up, upAt_);
        upPending_ = false;
    }
    if (!keyUpPending_.empty()) {
        QueueKey(std::move(keyUpPending_), false);
        keyUpPending_.clear();
    }
    if (stopped_) return;
    if (waitFrames_ > 0 && --waitFrames_ > 0) return;
    if (awaiting_) {
        if (!Arrived(*awaiting_)) {
            if (++awaited_ > waits_[awaiting_->text()].frames) {
                const Command& c = *awaiting_;
                awaiting_ = nullptr;
                const int64_t most = waits_[c.text()].frames;
                Fail(c, c.kind == Kind::WaitShown
                            ? "no object named " + fm::Quoted(TextOf(c)) + " was shown within " +
                                  Seconds(most) + " s"
                            : "scene " + fm::Quoted(TextOf(c)) + " was not in within " + Seconds(most) +
                                  " s (the scene is " + fm::Quoted(engine_->sceneName()) + ")");
            }
            return;
        }
        awaiting_ = nullptr;
    }
    while (!stopped_ && next_ < commands_.size()) {
        const Command& c = commands_[next_++];
        if (!Run(c)) return;
    }
}

// The point is taken at depth 0 and turned into pixels when the command runs, so it follows the
// camera as it is then.
bool ScriptRunner::WorldToScreen(const Command& c, fm::Vec2 world, fm::Vec2& screen) {
    const fm::Camera* cam = fm::Camera::main();
    if (!cam) {
        Fail(c, "no camera is shown to turn world units into screen pixels");
        return false;
    }
    screen = cam->WorldToScreenPoint(fm::Vec3{world.x, world.y, 0});
    return true;
}

bool ScriptRunner::Arrived(const Command& c) const {
    if (c.kind == Kind::WaitShown) return engine_->FindShown(TextOf(c)) != nullptr;
    if (engine_->sceneName() != TextOf(c)) return false;
    return !TransitionShowing();  // in, and no longer behind the black image that brought it
}

bool ScriptRunner::CentreOf(const Command& c, fm::Vec2& screen) {
    fm::SceneObject* o = engine_->FindShown(TextOf(c));
    if (!o) {
        Fail(c, "no shown object is named " + fm::Quoted(TextOf(c)));
        return false;
    }
    fm::Rect r;
    if (fm::CanvasRectOf(*o, r)) {
        screen = fm::CanvasScreen(engine_->backend().ScreenSize()).ToScreen(r.Center());
        return true;
    }
    const fm::Camera* cam = fm::Camera::main();
    if (!cam) {
        Fail(c, fm::Quoted(TextOf(c)) + " is a world object and no camera is shown");
        return false;
    }
    screen = cam->WorldToScreenPoint(o->position());
    return true;
}

bool ScriptRunner::Run(const Command& c) {
    using PE = fm::PointerEvent;
    fm::Vec2 at;
    switch (c.kind) {
        case Kind::Wait:
        case Kind::Frames:
            waitFrames_ = c.frames();
            return c.frames() == 0;
        case Kind::Press:
            if (!CentreOf(c, at)) return false;
            Queue(PE::Kind::Down, at);
            upPending_ = true;
            upAt_ = at;
            return false;  // the up comes with the next frame
        case Kind::DownName:
            if (!CentreOf(c, at)) return false;
            Queue(PE::Kind::Down, at);
            return true;
        case Kind::DownAt:
            Queue(PE::Kind::Down, c.at());
            return true;
        case Kind::MoveAt:
            Queue(PE::Kind::Move, c.at());
            return true;
        case Kind::WorldDown:
        case Kind::WorldMove:
            if (!WorldToScreen(c, c.at(), at)) return false;
            Queue(c.kind == Kind::WorldDown ? PE::Kind::Down : PE::Kind::Move, at);
            return true;
        case Kind::Up:
            Queue(PE::Kind::Up, c.small      ? c.at()
                                : queuedAny_ ? lastAt_
                                             : engine_->input().pointer().position);
            return true;
        case Kind::Key:
            QueueKey(TextOf(c), true);
            keyUpPending_ = TextOf(c);
            return false;  // the release comes with the next frame
        case Kind::KeyDown:
        case Kind::KeyUp:
            QueueKey(TextOf(c), c.kind == Kind::KeyDown);
            return true;
        case Kind::Focus:
            QueueFocus(static_cast<fm::FocusEvent>(c.small));
            return true;
        case Kind::AtFrame: {
            const int64_t now = static_cast<int64_t>(engine_->clock().frame) + 1;  // the frame now starting
            if (now > c.frames()) {
                Fail(c, "frame " + std::to_string(c.frames()) + " has passed: this is frame " +
                            std::to_string(now));
                return false;
            }
            waitFrames_ = c.frames() - now;
            return waitFrames_ == 0;
        }
        case Kind::FrameTime:
            if (hooks_.frameSeconds) hooks_.frameSeconds(c.seconds());
            return true;
        case Kind::Screen:
            if (hooks_.screen) hooks_.screen(c.at());
            return true;
        case Kind::Dump: {
            std::string error;
            if (!WriteStateDump(TextOf(c), error)) {
                Fail(c, error);
                return false;
            }
            return true;
        }
        case Kind::Screenshot:
            if (!engine_->backend().RequestScreenshot(TextOf(c))) {
                Fail(c, "no screenshot: this back end draws nothing (run without --headless)");
                return false;
            }
            return true;
        case Kind::WaitShown:
        case Kind::WaitScene:
            if (Arrived(c)) return true;
            awaiting_ = &c;
            awaited_ = 0;
            return false;
        case Kind::Quit:
            stopped_ = true;
            engine_->Quit();
            return false;
    }
    return true;
}
