#include "app/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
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
constexpr double kMostWaitSeconds = kMostWaitFrames / 60.0;

// A number a float can hold: 1e39 would be infinity to the game.
bool Number(const std::string& s, double& out) {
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
    return r.ec == std::errc() && r.ptr == end && out >= 0 && out <= kMostWaitFrames;
}

// Seconds of a wait as frames, when it is a number of seconds that can be counted.
bool WaitSeconds(const std::string& s, long& frames) {
    double seconds = 0;
    if (!Number(s, seconds) || seconds < 0 || seconds > kMostWaitSeconds) return false;
    frames = std::lround(seconds * 60.0);
    return true;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The line without its comment: `#` at the start or after a blank.
std::string StripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// A script is a few lines; a file of megabytes is not one.
constexpr size_t kMostScriptBytes = 16u << 20;

// Frames as the seconds a script line gives them: 1800 frames are "30".
std::string Seconds(long frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(frames) / 60.0);
    return text;
}

}  // namespace

bool ScriptRunner::Load(const std::string& file, std::string& error, bool& unreadable) {
    file_ = file;
    unreadable = false;
    std::string whole, problem;
    if (fm::ReadRegularFile(file, kMostScriptBytes, whole, problem) != fm::FileRead::Ok) {
        error = "cannot read the script " + file + ": it " + problem;
        unreadable = true;
        return false;
    }
    std::istringstream in(whole);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        const std::string text = Trim(StripComment(raw));
        if (text.empty()) continue;
        std::istringstream words(text);
        std::string verb;
        words >> verb;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        std::string rest = Trim(text.substr(verb.size()));
        auto bad = [&](const std::string& why) {
            error = file + " line " + std::to_string(line) + ": " + why;
            return false;
        };
        Command c{Kind::Quit, line, {}, {}, 0, fm::FocusEvent::Lost};
        double x = 0, y = 0;
        const bool twoNumbers = args.size() == 2 && Number(args[0], x) && Number(args[1], y);
        if (verb == "wait") {
            if (args.size() != 1 || !WaitSeconds(args[0], c.frames))
                return bad("wait wants seconds, such as wait 0.5 (at most " + Seconds(kMostWaitFrames) +
                           " s)");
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
            c.at = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "up" || verb == "quit") {
            if (!args.empty()) return bad(verb + " takes nothing after it");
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
        commands_.push_back(std::move(c));
    }
    return true;
}

void ScriptRunner::Attach(fm::Engine& engine) {
    engine_ = &engine;
    engine.onFrameStart = [this] { OnFrameStart(); };
}

void ScriptRunner::Fail(const Command& c, const std::string& why) {
    failure_ = file_ + " line " + std::to_string(c.line) + ": " + why;
    stopped_ = true;
    engine_->Quit();
}

void ScriptRunner::Queue(fm::PointerEvent::Kind kind, fm::Vec2 at) {
    engine_->QueuePointer({kind, at});
    lastAt_ = at;
    queuedAny_ = true;
}

void ScriptRunner::OnFrameStart() {
    if (upPending_) {
        Queue(fm::PointerEvent::Kind::Up, upAt_);
        upPending_ = false;
    }
    if (!keyUpPending_.empty()) {
        engine_->QueueKey({std::move(keyUpPending_), false});
        keyUpPending_.clear();
    }
    if (stopped_) return;
    if (waitFrames_ > 0 && --waitFrames_ > 0) return;
    if (awaiting_) {
        if (!Arrived(*awaiting_)) {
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
    while (!stopped_ && next_ < commands_.size()) {
        const Command& c = commands_[next_++];
        if (!Run(c)) return;
    }
}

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
            return c.frames == 0;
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
            Queue(PE::Kind::Up, queuedAny_ ? lastAt_ : engine_->input().pointer().position);
            return true;
        case Kind::Key:
            engine_->QueueKey({c.text, true});
            keyUpPending_ = c.text;
            return false;  // the release comes with the next frame
        case Kind::Focus:
            engine_->QueueFocus(c.focus);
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
