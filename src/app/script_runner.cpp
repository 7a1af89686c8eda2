/*
 * Reads a script into run options and a list of commands, then plays the commands at the start of
 * the engine's frames. Load checks the whole text before anything runs: ParseLine offers each line
 * to ParseRecorded first and handles the remaining verbs itself, and Add stores the result. Attach
 * must come before play, because running and failing both use the engine. At each frame start the
 * runner first sends releases left from the frame before, then counts waits, then runs commands
 * until one needs a later frame. A command that cannot be carried out stores the reason and quits
 * the engine.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/game_manager.h"
#include "core/state_dump.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/report.h"
#include "platform/ui.h"

namespace {

// The longest wait a line may ask for, in frames: about 31 years. Longer is surely a mistake, and the
// count must not run out.
constexpr long kMostWaitFrames = 60'000'000'000;
// 60'000'000'000 frames at 60 a second are 1e9 seconds.
constexpr double kMostWaitSeconds = kMostWaitFrames / 60.0;

// A number a float can hold: 1e39 would be infinity to the game.
bool Number(const std::string& s, double& out) {
    // The whole string has to be the number: "0.5s" is refused because r.ptr stops before the end.
    // from_chars accepts "inf" and "nan", hence the isfinite test.
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out) &&
           std::fabs(out) <= std::numeric_limits<float>::max();
}

bool Whole(const std::string& s, long& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    // from_chars also reads "-5", so the range is tested afterwards. `out` may have been changed
    // even when the answer is false.
    return r.ec == std::errc() && r.ptr == end && out >= 0 && out <= kMostWaitFrames;
}

// Seconds of a wait as frames, when it is a number of seconds that can be counted.
bool WaitSeconds(const std::string& s, long& frames) {
    double seconds = 0;
    if (!Number(s, seconds) || seconds < 0 || seconds > kMostWaitSeconds) return false;
    // Rounds to the nearest frame: 0.5 gives 30, 0.01 gives 1 (from 0.6), and 0.008 gives 0 (from
    // 0.48), which is no wait at all.
    frames = std::lround(seconds * 60.0);
    return true;
}

// Taking `\r` as a blank lets files with CRLF line ends read like the others.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The line without its comment: `#` at the start or after a blank.
std::string StripComment(const std::string& line) {
    // A `#` inside a word stays, so an object called door#2 can be named. Quotes are not looked
    // at: a `#` after a blank cuts the line even within a JSON string, which is why a recording
    // escapes it.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// A coordinate read straight into a float, so that a recorded pointer lands on exactly its pixel.
bool Coordinate(const std::string& s, float& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// A JSON string at the start of `text` ("a \"b\"" and the like): the string, and what follows it.
bool JsonString(const std::string& text, std::string& out, std::string& rest) {
    if (text.empty() || text[0] != '"') return false;
    // A backslash skips the character after it, so an escaped quote does not end the string. If
    // the text ends in a backslash, `i` passes the end, and the next test treats that as a missing
    // closing quote.
    size_t i = 1;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    if (i >= text.size()) return false;
    // The `false` turns exceptions off: a bad escape gives a discarded value, which is_string then
    // refuses.
    const nlohmann::json j = nlohmann::json::parse(text.substr(0, i + 1), nullptr, false);
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    rest = Trim(text.substr(i + 1));
    return true;
}

// Why `raw` is not a line of text (a control byte, bytes that are not UTF-8), or nothing.
std::string NotText(const std::string& raw) {
    char why[96];
    for (size_t i = 0; i < raw.size();) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) {
            std::snprintf(why, sizeof why, "byte 0x%02X at column %zu: this is not a script (binary data?)",
                          c, i + 1);
            return why;
        }
        // The top bits of the first byte tell the length of the character: 0xC3 >> 5 is 6, so 2
        // bytes; 0xE2 >> 4 is 14, so 3; 0xF0 >> 3 is 30, so 4. A byte such as 0x80 cannot start a
        // character and gives 0.
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is tested before the loop looks at the following bytes, so a character cut
        // off at the end of the line is not read past it.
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
// Stops at `limit` bytes with `tooLong` set: a line of binary data is not copied whole.
bool ReadLine(const std::string& text, size_t& at, std::string& raw, size_t limit, bool& ended,
              bool& tooLong) {
    raw.clear();
    ended = tooLong = false;
    if (at >= text.size()) return false;
    const size_t end = text.find('\n', at);
    const size_t stop = end == std::string::npos ? text.size() : end;
    tooLong = stop - at > limit;
    raw.assign(text, at, std::min(stop - at, limit));
    ended = end != std::string::npos;
    // Moves past the whole line even when only `limit` bytes were copied. For "a\nb" the calls
    // give "a" with an end, "b" without one, then false. A final newline makes no extra empty
    // line.
    at = ended ? end + 1 : text.size();
    return true;
}

// Frames as the seconds a script line gives them: 1800 frames are "30".
std::string Seconds(long frames) {
    char text[32];
    // %g keeps six digits and drops trailing zeros, so the longest wait shows as 1e+09.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(frames) / 60.0);
    return text;
}

}  // namespace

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

// Stops at the first bad line, with `error` naming the file and line. `unreadable` tells a file
// that could not be read from one with a mistake in it.
bool ScriptRunner::Load(const std::string& file, std::string& error, bool& unreadable) {
    file_ = file;
    unreadable = false;
    std::string whole, problem;
    if (fm::ReadRegularFile(file, ScriptRunner::kMostBytes, whole, problem) != fm::FileRead::Ok) {
        error = "cannot read the script " + file + ": it " + problem;
        unreadable = true;
        return false;
    }
    auto bad = [&](int line, const std::string& why) {
        error = file + " line " + std::to_string(line) + ": " + why;
        return false;
    };
    std::string raw, why;
    int line = 0;
    size_t at = 0;
    bool ended = true, tooLong = false;
    while (ReadLine(whole, at, raw, kMaxLine, ended, tooLong)) {
        ++line;
        // Tested first because `raw` holds only the start of such a line, and the checks below
        // would judge a fragment.
        if (tooLong)
            return bad(line, "longer than " + std::to_string(kMaxLine) + " bytes: this is not a script line");
        if (line == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);  // a byte-order mark
        if (why = NotText(raw); !why.empty()) return bad(line, why);
        // The recorder ends every line with a newline, so one without it was cut while being
        // written: "frame 12" might be the start of "frame 1200". A script without the `recording`
        // line may leave its last newline out.
        if (!ended && options_.recording)
            return bad(line, "the recording is cut short: the file ends inside this line");
        if (!ParseLine(raw, line, why)) return bad(line, why);
    }
    if (options_.recording && (commands_.empty() || commands_.back().kind != Kind::Quit))
        return bad(line, "the recording is cut short: it ends without its closing quit");
    return true;
}

// Empty lines and comments succeed without adding anything. The line is kept in two forms: `args`
// split at blanks for numbers and single words, `rest` uncut for names that hold blanks.
bool ScriptRunner::ParseLine(const std::string& raw, int line, std::string& why) {
    const std::string text = Trim(StripComment(raw));
    if (text.empty()) return true;
    std::istringstream words(text);
    std::string verb;
    words >> verb;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    std::string rest = Trim(text.substr(verb.size()));
    auto bad = [&](const std::string& problem) {
        why = problem;
        return false;
    };
    Command c{Kind::Quit, line, {}, {}, 0, fm::FocusEvent::Lost};
    float x = 0, y = 0;
    // Decides what `down` means: "down 10 20" is a place on the screen, "down Start" an object. An
    // object actually named "10 20" can still be reached with `press`, which does not look for
    // numbers.
    const bool twoNumbers = args.size() == 2 && Coordinate(args[0], x) && Coordinate(args[1], y);
    bool recorded = false;
    // There are three outcomes: false is an error with `why` set, `recorded` means the line is
    // fully dealt with, and otherwise the verb belongs to the chain below.
    if (!ParseRecorded(verb, args, rest, c, why, recorded)) return false;
    if (recorded) return true;
    if (verb == "wait") {
        if (args.size() != 1 || !WaitSeconds(args[0], c.frames))
            return bad("wait wants seconds, such as wait 0.5 (at most " + Seconds(kMostWaitFrames) + " s)");
        c.kind = Kind::Wait;
    } else if (verb == "frames") {
        if (args.size() != 1 || !Whole(args[0], c.frames))
            return bad("frames wants a whole number (at most " + std::to_string(kMostWaitFrames) + ")");
        c.kind = Kind::Frames;
    } else if (verb == "press" || (verb == "down" && !twoNumbers)) {
        if (rest.empty()) return bad(verb + " wants the name of a shown object");
        c.kind = verb == "press" ? Kind::Press : Kind::DownName;
        c.text = rest;
    } else if (verb == "down" || verb == "move" || verb == "world-down" || verb == "world-move") {
        if (!twoNumbers) return bad(verb + " wants two numbers, X and Y");
        c.kind = verb == "down"         ? Kind::DownAt
                 : verb == "move"       ? Kind::MoveAt
                 : verb == "world-down" ? Kind::WorldDown
                                        : Kind::WorldMove;
        c.at = {x, y};
    } else if (verb == "up" && twoNumbers) {
        c.kind = Kind::Up;
        c.at = {x, y};
        // Tells Run to use this place; a bare `up` has none and gets its place when it runs.
        c.hasAt = true;
    } else if (verb == "up" || verb == "quit") {
        // "up 5" ends here too, since it is not two numbers, and is refused for having an
        // argument.
        if (!args.empty())
            return bad(verb == "up" ? "up takes nothing, or X and Y" : "quit takes nothing after it");
        c.kind = verb == "up" ? Kind::Up : Kind::Quit;
    } else if (verb == "key") {
        if (rest.empty()) return bad("key wants the name of a key, such as key Escape");
        c.kind = Kind::Key;
        c.text = rest;  // names may hold a blank: "AC Back"
    } else if (verb == "focus") {
        if (args.size() != 1 || (args[0] != "lost" && args[0] != "gained" && args[0] != "minimised"))
            return bad("focus wants lost, gained or minimised");
        c.kind = Kind::Focus;
        c.focus = args[0] == "lost"     ? fm::FocusEvent::Lost
                  : args[0] == "gained" ? fm::FocusEvent::Gained
                                        : fm::FocusEvent::Minimised;
    } else if (verb == "wait-shown" || verb == "wait-scene") {
        // Without a limit the wait may take 3600 frames, which is 60 seconds; a second argument
        // overwrites it. As that argument is the limit, the name has to be one word.
        c.frames = 60 * 60;
        if (args.empty() || args.size() > 2 || (args.size() == 2 && !WaitSeconds(args[1], c.frames)))
            return bad(verb + " wants a name and at most seconds after it, such as " + verb +
                       (verb == "wait-shown" ? " report 30" : " Map 10") + " (at most " +
                       Seconds(kMostWaitFrames) + " s)");
        c.kind = verb == "wait-shown" ? Kind::WaitShown : Kind::WaitScene;
        c.text = args[0];
    } else if (verb == "dump" || verb == "screenshot") {
        if (rest.empty()) return bad(verb + " wants a file name");
        c.kind = verb == "dump" ? Kind::Dump : Kind::Screenshot;
        c.text = rest;
    } else {
        return bad("unknown command " + fm::Quoted(verb));
    }
    Add(std::move(c));
    return true;
}

// lowestFrame_ is the earliest frame in which the next command could run. It lets ParseRecorded
// refuse a `frame` line that goes back while the script is still loading: "frames 10" raises it by
// 10, a press after that by 1, and "frame 120" sets it to 120. Adding any command also closes the
// part of the script where options may stand.
void ScriptRunner::Add(Command c) {
    optionsOver_ = true;
    switch (c.kind) {
        case Kind::Wait:
        case Kind::Frames:
            lowestFrame_ += c.frames;
            break;
        case Kind::Press:
        case Kind::Key:
            ++lowestFrame_;  // the release comes a frame later
            break;
        case Kind::AtFrame:
            lowestFrame_ = c.frames;
            break;
        default:
            break;  // wait-shown and wait-scene may take no frame at all
    }
    commands_.push_back(std::move(c));
}

// Takes the verbs a recording uses and the run's options. `handled` false with a true result means
// the verb is none of these. Commands are added here, so the caller must not add them again.
bool ScriptRunner::ParseRecorded(const std::string& verb, const std::vector<std::string>& args,
                                 const std::string& rest, Command& c, std::string& why, bool& handled) {
    handled = true;
    auto bad = [&](const std::string& problem) {
        why = problem;
        return false;
    };
    long n = 0;
    if (verb == "frame") {
        double seconds = 0;
        if (args.empty() || args.size() > 2 || !Whole(args[0], n) || n < 1 ||
            (args.size() == 2 && (!Number(args[1], seconds) || seconds < 0)))
            return bad("frame wants a frame number from 1 on, and may give its seconds: frame 120 0.0167");
        // An equal number passes, so a second line for the same frame is allowed.
        if (n < lowestFrame_)
            return bad("frame " + args[0] + " comes after frame " + std::to_string(lowestFrame_) +
                       ": frame numbers never go back");
        c.kind = Kind::AtFrame;
        c.frames = n;
        Add(c);
        if (args.size() == 2) {
            // One line becomes two commands, and their order matters: the first waits for the
            // frame, and the length is given once that frame has come. The other way round, the
            // length would go to an earlier frame.
            c.kind = Kind::FrameTime;
            c.seconds = seconds;
            Add(c);
        }
        return true;
    }
    if (verb == "key-down" || verb == "key-up") {
        std::string after;
        c.text = rest;  // as it stands, or in JSON quotes when it has a # or a quote in it
        if (rest.empty() ||
            (rest[0] == '"' && (!JsonString(rest, c.text, after) || !after.empty() || c.text.empty())))
            return bad(verb + " wants the name of a key, such as " + verb + " Escape");
        c.kind = verb == "key-down" ? Kind::KeyDown : Kind::KeyUp;
        Add(c);
        return true;
    }
    long w = 0, h = 0;
    if (verb == "screen") {
        if (args.size() != 2 || !Whole(args[0], w) || !Whole(args[1], h) || w < 1 || h < 1 || w > 16384 ||
            h > 16384)
            return bad("screen wants a width and a height in pixels, such as screen 1280 720");
        const fm::Vec2 size{static_cast<float>(w), static_cast<float>(h)};
        // The same verb has two meanings. Before the first command it sets the size the run starts
        // with, and may come once; after that it is a size change at its place in the script.
        if (optionsOver_) {
            c.kind = Kind::Screen;
            c.at = size;
            Add(c);
        } else if (options_.screen) {
            return bad("screen is given twice before the game starts");
        } else {
            options_.screen = size;
        }
        return true;
    }

    // The run's options: before every command, each once.
    static const char* const kOptions[] = {"recording", "seed", "lang", "scene", "adverts", "save"};
    if (std::find(std::begin(kOptions), std::end(kOptions), verb) == std::end(kOptions)) {
        handled = false;
        return true;
    }
    if (optionsOver_) return bad(verb + " belongs before the first input or wait line");
    // Returns true the first time; otherwise it sets the message and returns false, so callers can
    // return at once.
    auto once = [&](bool given) {
        if (given) why = verb + " is given twice";
        return !given;
    };
    if (verb == "recording") {
        if (!once(options_.recording)) return false;
        if (args.size() != 1 || args[0] != "1")
            return bad("recording " + rest + ": this game reads recordings of format 1");
        options_.recording = true;
    } else if (verb == "seed") {
        uint64_t seed = 0;
        // Read directly and not through Whole, whose limit is far below the largest 64-bit seed.
        // An unsigned from_chars refuses a minus sign.
        const char* end = rest.data() + rest.size();
        const auto r = std::from_chars(rest.data(), end, seed);
        if (args.size() != 1 || r.ec != std::errc() || r.ptr != end) return bad("seed wants a whole number");
        // The seed is an optional value because 0 is a valid seed and cannot stand for "not
        // given"; for lang and scene an empty text can.
        if (!once(options_.seed.has_value())) return false;
        options_.seed = seed;
    } else if (verb == "lang") {
        if (args.size() != 1 || !LanguageCode(args[0]))
            return bad("lang wants a language code such as ru or en");
        if (!once(!options_.lang.empty())) return false;
        options_.lang = args[0];
    } else if (verb == "scene") {
        if (args.size() != 1) return bad("scene wants the name of a scene, such as scene Loader");
        if (!once(!options_.scene.empty())) return false;
        options_.scene = args[0];
    } else if (verb == "adverts") {
        if (args.size() != 1 || (args[0] != "house" && args[0] != "none"))
            return bad("adverts wants house or none");
        if (!once(options_.adverts.has_value())) return false;
        options_.adverts = args[0] == "house";
    } else {  // save "KEY" int|float|string VALUE
        std::string key, tail, text;
        if (!JsonString(rest, key, tail)) return bad("save wants a key in quotes, a type and a value");
        // For the line save "best score" int 42, JsonString gives the key best score and the tail
        // "int 42", which splits at its first blank into type and value. Without a blank the value
        // is empty, and each of the three types refuses that.
        const size_t blank = tail.find_first_of(" \t");
        const std::string type = tail.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : Trim(tail.substr(blank));
        fm::PreferencesStore::Value v;
        const char* end = value.data() + value.size();
        if (type == "int") {
            int i = 0;
            const auto r = std::from_chars(value.data(), end, i);
            if (value.empty() || r.ec != std::errc() || r.ptr != end)
                return bad("save \"" + key + "\": not an int");
            v = i;
        } else if (type == "float") {
            float f = 0;  // read as a float, never through a double, so it is the very value saved
            const auto r = std::from_chars(value.data(), end, f);
            if (value.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(f))
                return bad("save \"" + key + "\": not a float");
            v = f;
        } else if (type == "string") {
            std::string after;
            if (!JsonString(value, text, after) || !after.empty())
                return bad("save \"" + key + "\": a string in quotes");
            v = text;
        } else {
            return bad("save \"" + key + "\" wants int, float or string, not \"" + type + "\"");
        }
        for (const auto& [k, old] : options_.saves)
            if (k == key) return bad("save \"" + key + "\" is given twice");
        options_.saves.emplace_back(key, std::move(v));
    }
    return true;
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
    // Releases go before the waits, so a press lasts one frame whatever follows it. The commands
    // after it run in this same frame.
    if (upPending_) {
        Queue(fm::PointerEvent::Kind::Up, upAt_);
        upPending_ = false;
    }
    if (!keyUpPending_.empty()) {
        QueueKey(std::move(keyUpPending_), false);
        // A moved-from string has no certain content, and an empty one is what marks that no
        // release is due.
        keyUpPending_.clear();
    }
    if (stopped_) return;
    // A wait of 3 set in frame N returns in N+1 and N+2 and goes on in N+3, where the count
    // reaches 0.
    if (waitFrames_ > 0 && --waitFrames_ > 0) return;
    if (awaiting_) {
        if (!Arrived(*awaiting_)) {
            // The first look was in Run and is not counted. With a limit of 60 set in frame N, the
            // looks in N+1 to N+60 may fail, and the one in N+61 ends the run.
            if (++awaited_ > awaiting_->frames) {
                const Command& c = *awaiting_;
                awaiting_ = nullptr;
                Fail(c, c.kind == Kind::WaitShown
                            ? "no object named " + fm::Quoted(c.text) + " was shown within " +
                                  Seconds(c.frames) + " s"
                            : "scene " + fm::Quoted(c.text) + " was not in within " + Seconds(c.frames) +
                                  " s (the scene is " + fm::Quoted(engine_->sceneName()) + ")");
            }
            return;
        }
        awaiting_ = nullptr;
    }
    // Run returns true when the next command may follow in the same frame. next_ moves on before
    // the command runs, so a command that pauses is not repeated. After the last command nothing
    // more is queued, but the engine is not told to quit.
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
    if (c.kind == Kind::WaitShown) return engine_->FindShown(c.text) != nullptr;
    if (engine_->sceneName() != c.text) return false;
    return !TransitionShowing();  // in, and no longer behind the black image that brought it
}

// Finds the object's place at the moment of the command. One with a canvas rectangle gives its
// centre, scaled to the current screen size; any other gives its world position as the main camera
// sees it. Not finding it ends the run.
bool ScriptRunner::CentreOf(const Command& c, fm::Vec2& screen) {
    fm::SceneObject* o = engine_->FindShown(c.text);
    if (!o) {
        Fail(c, "no shown object is named " + fm::Quoted(c.text));
        return false;
    }
    fm::Rect r;
    if (fm::CanvasRectOf(*o, r)) {
        screen = fm::CanvasScreen(engine_->backend().ScreenSize()).ToScreen(r.Center());
        return true;
    }
    const fm::Camera* cam = fm::Camera::main();
    if (!cam) {
        Fail(c, fm::Quoted(c.text) + " is a world object and no camera is shown");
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
            waitFrames_ = c.frames;
            // A wait of no frames lets the next command follow at once.
            return c.frames == 0;
        case Kind::Press:
            if (!CentreOf(c, at)) return false;
            Queue(PE::Kind::Down, at);
            upPending_ = true;
            // The release uses the place of the press, even if the object has moved by then.
            upAt_ = at;
            return false;  // the up comes with the next frame
        case Kind::DownName:
            if (!CentreOf(c, at)) return false;
            Queue(PE::Kind::Down, at);
            return true;
        case Kind::DownAt:
            Queue(PE::Kind::Down, c.at);
            return true;
        case Kind::MoveAt:
            Queue(PE::Kind::Move, c.at);
            return true;
        case Kind::WorldDown:
        case Kind::WorldMove:
            if (!WorldToScreen(c, c.at, at)) return false;
            Queue(c.kind == Kind::WorldDown ? PE::Kind::Down : PE::Kind::Move, at);
            return true;
        case Kind::Up:
            // With no place given, the pointer goes up where the script last put it. If the script
            // has not used the pointer yet, the engine's own pointer position serves.
            Queue(PE::Kind::Up, c.hasAt ? c.at : queuedAny_ ? lastAt_ : engine_->input().pointer().position);
            return true;
        case Kind::Key:
            QueueKey(c.text, true);
            keyUpPending_ = c.text;
            return false;  // the release comes with the next frame
        case Kind::KeyDown:
        case Kind::KeyUp:
            QueueKey(c.text, c.kind == Kind::KeyDown);
            return true;
        case Kind::Focus:
            QueueFocus(c.focus);
            return true;
        case Kind::AtFrame: {
            // The clock counts finished frames here: when it shows 99, this is frame 100, and
            // "frame 120" then waits 20.
            const long now = static_cast<long>(engine_->clock().frame) + 1;  // the frame now starting
            // Loading cannot catch every case, because a wait-shown or wait-scene counts as no
            // time there but may have used up many frames by now.
            if (now > c.frames) {
                Fail(c, "frame " + std::to_string(c.frames) + " has passed: this is frame " +
                            std::to_string(now));
                return false;
            }
            waitFrames_ = c.frames - now;
            return waitFrames_ == 0;
        }
        case Kind::FrameTime:
            // The hook is optional; without it the line has no effect and the script goes on.
            if (hooks_.frameSeconds) hooks_.frameSeconds(c.seconds);
            return true;
        case Kind::Screen:
            if (hooks_.screen) hooks_.screen(c.at);
            return true;
        case Kind::Dump: {
            std::string error;
            if (!WriteStateDump(c.text, error)) {
                Fail(c, error);
                return false;
            }
            return true;
        }
        case Kind::Screenshot:
            if (!engine_->backend().RequestScreenshot(c.text)) {
                Fail(c, "no screenshot: this back end draws nothing (run without --headless)");
                return false;
            }
            return true;
        case Kind::WaitShown:
        case Kind::WaitScene:
            // When it is already there, the script goes on in the same frame.
            if (Arrived(c)) return true;
            // Points into commands_, which must not change while the script plays.
            awaiting_ = &c;
            awaited_ = 0;
            return false;
        case Kind::Quit:
            // Ends the command loop too, so lines after quit are not run.
            stopped_ = true;
            engine_->Quit();
            return false;
    }
    return true;
}
