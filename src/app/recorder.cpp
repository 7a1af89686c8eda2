#include "app/recorder.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/report.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;  // a frame the replay gives no length lasts this long

template <class T>
std::string Shortest(T v) {
    char text[64];
    std::to_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = fm::ToChars(text, text + sizeof text, v);
    else
        r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

// A name or a string as the script reads it: bare when it reads back as it stands, else in JSON quotes with
// `#` escaped, so that no comment can start inside it.
std::string JsonQuoted(const std::string& s) {
    // With the replace handler, bytes that are not UTF-8 become a replacement character; the
    // default handler would throw here.
    std::string out = nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (size_t at; (at = out.find('#')) != std::string::npos;) out.replace(at, 1, "\\u0023");
    return out;
}
std::string KeyName(const std::string& key) {
    // A blank at either end has to be quoted because the script reader trims its lines. A blank
    // inside is harmless: "AC Back" stays bare.
    const bool plain = !key.empty() && key.find_first_of("#\"") == std::string::npos && key.front() != ' ' &&
                       key.back() != ' ';
    return plain ? key : JsonQuoted(key);
}

// One `save` or `comfort` line per key of a store.
std::string KeyLines(const char* verb, const std::map<std::string, fm::PreferencesStore::Value>& keys) {
    std::string out;
    for (const auto& [key, value] : keys) {
        out += std::string(verb) + " " + JsonQuoted(key);
        if (const int* i = std::get_if<int>(&value))
            out += " int " + std::to_string(*i) + "\n";
        else if (const float* f = std::get_if<float>(&value))
            out += " float " + Shortest(*f) + "\n";  // the float's own shortest text: it reads back exactly
        else
            out += " string " + JsonQuoted(std::get<std::string>(value)) + "\n";
    }
    return out;
}

std::string Point(const char* verb, fm::Vec2 p) {
    return std::string(verb) + " " + Shortest(p.x) + " " + Shortest(p.y) + "\n";
}

}  // namespace

void Recorder::Begin(const Start& start) {
    screen_ = start.screen;
    std::string header = "# Forward March " FM_VERSION
                         ": a recorded session. Replay: forward-march --headless --script FILE\n";
    if (!start.assets.empty())
        header += "# made with --assets " + start.assets + ": replay it with the same\n";
    if (start.mission >= 0)
        header += "# made with --mission " + std::to_string(start.mission) + ": replay it with the same\n";
    header += "recording 1\n";
    header += "seed " + std::to_string(start.seed) + "\n";
    header += "lang " + start.lang + "\n";
    header += "scene " + start.scene + "\n";
    header += std::string("adverts ") + (start.adverts ? "house" : "none") + "\n";
    header += "screen " + Shortest(static_cast<long>(start.screen.x)) + " " +
              Shortest(static_cast<long>(start.screen.y)) + "\n";
    header += KeyLines("save", start.saves);
    header += KeyLines("comfort", start.comfort);
    Write(header);  // to the file --record opened, and kept for F9
}

// Closing here adds no quit line. A file still open at this point ends without one, and the script
// reader refuses such a recording as cut short.
Recorder::~Recorder() {
    for (Output& out : outputs_)
        if (out.file) std::fclose(out.file);
}

bool Recorder::RecordTo(const std::string& file, std::string& error) {
    std::string why;
    const int fd = fm::OpenInPlace(file, why);  // a FIFO with no reader is refused, not waited for
    std::FILE* f = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!f) {
        // When fdopen fails it has not taken over the descriptor, so it still has to be closed
        // here.
        if (fd >= 0) close(fd);
        error = "cannot write the recording " + file + ": " + (fd < 0 ? why : std::strerror(errno));
        return false;
    }
    // Nothing is written yet. With `started` false, the next Write first gives this file whatever
    // the session already holds.
    outputs_.push_back({f, file, false});
    return true;
}

bool Recorder::IsRecorderKey(const std::string& key) {
    return key == "F9" || key == "f9";
}

void Recorder::Toggle() {
    toggle_ = !toggle_;  // two in one frame undo each other
}

// Compares with the last known size, so repeated calls with the same size write nothing. Several
// changes in one frame leave one `screen` line, with the last size.
void Recorder::Screen(fm::Vec2 size) {
    if (size.x == screen_.x && size.y == screen_.y) return;
    screen_ = size;
    screenChanged_ = true;
}

// Appends, so the frame's events keep the order of the calls: what Polled brought stands before
// what Scripted brought. The recorder key is taken out here, and only its press toggles; counting
// the release too would undo it.
void Recorder::Take(const fm::InputEvents& events) {
    auto& to = frameEvents_;
    to.pointer.insert(to.pointer.end(), events.pointer.begin(), events.pointer.end());
    for (const fm::KeyEvent& k : events.keys) {
        if (IsRecorderKey(k.key)) {
            if (k.down) Toggle();
        } else if (!k.key.empty()) {  // a key with no name cannot be pressed again
            to.keys.push_back(k);
        }
    }
    to.focus.insert(to.focus.end(), events.focus.begin(), events.focus.end());
}

void Recorder::Polled(const fm::InputEvents& events) {
    Take(events);
}

void Recorder::Scripted(const fm::InputEvents& events) {
    Take(events);
}

void Recorder::Write(const std::string& text) {
    if (keep_ && !dropped_ && log_.size() + text.size() > mostKept_) {
        // A replay could not read it whole, so keeping it only fills the memory of a long session.
        dropped_ = true;
        std::string().swap(log_);
        fm::Report("recording", "the session is longer than a replay can read (" + fm::SizeText(mostKept_) +
                                    "); it is no longer kept, so F9 cannot record it from its start");
    }
    if (keep_ && !dropped_) log_ += text;
    for (Output& out : outputs_) Put(out, text);
}

void Recorder::Put(Output& out, const std::string& text) {
    if (!out.file || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), out.file) != text.size()) Cut(out, errno);
}

void Recorder::Cut(Output& out, int error) {
    out.cut = true;
    std::fclose(out.file);  // what it holds stays; nothing more is written to it
    out.file = nullptr;
    fm::Report(out.name, "the recording stopped at frame " + std::to_string(frame_) + ": " +
                             std::strerror(error != 0 ? error : EIO) + "; the game goes on without it");
}

bool Recorder::Whole() const {
    for (const Output& out : outputs_)
        if (out.cut) return false;
    return true;
}

void Recorder::FrameEnds(double seconds) {
    ++frame_;
    const fm::InputEvents& e = frameEvents_;
    const bool timed = seconds != kFrame;
    if (timed || screenChanged_ || !e.pointer.empty() || !e.keys.empty() || !e.focus.empty()) {
        std::string text = "frame " + std::to_string(frame_) + (timed ? " " + Shortest(seconds) : "") + "\n";
        lastFrameLine_ = frame_;
        if (screenChanged_)
            text += "screen " + Shortest(static_cast<long>(screen_.x)) + " " +
                    Shortest(static_cast<long>(screen_.y)) + "\n";
        for (const fm::PointerEvent& p : e.pointer)
            text += Point(p.kind == fm::PointerEvent::Kind::Down ? "down"
                          : p.kind == fm::PointerEvent::Kind::Up ? "up"
                                                                 : "move",
                          p.position);
        for (const fm::KeyEvent& k : e.keys)
            text += (k.down ? "key-down " : "key-up ") + KeyName(k.key) + "\n";
        for (fm::FocusEvent f : e.focus)
            text += f == fm::FocusEvent::Lost     ? "focus lost\n"
                    : f == fm::FocusEvent::Gained ? "focus gained\n"
                                                  : "focus minimised\n";
        Write(text);
    }
    frameEvents_.Clear();
    screenChanged_ = false;

    if (toggle_) {
        toggle_ = false;
        Output* open = nullptr;
        for (Output& out : outputs_)
            if (out.numbered && out.file) open = &out;
        if (open)
            End(*open);
        else
            StartNumbered();
    }
    for (Output& out : outputs_)
        if (out.file && std::fflush(out.file) != 0) Cut(out, errno);  // a run that dies leaves every frame
}

void Recorder::StartNumbered() {
    if (!keep_ || dropped_) {
        fm::Report("recording", keep_
                                    ? "cannot start a recording: the session is too long to replay from its "
                                      "start; a new run can be recorded"
                                    : "cannot start a recording: this run keeps no session for F9");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        fm::Report(folder_.string(),
                   "cannot start a recording: the folder cannot be made (" + ec.message() + ")");
        return;
    }
    // The first free number: an earlier run's recordings stay as they are.
    for (int n = 1; n <= 999; ++n) {
        char name[48];
        std::snprintf(name, sizeof name, "forward-march-recording-%03d.txt", n);
        const std::string path = (folder_ / name).string();
        std::FILE* f = std::fopen(path.c_str(), "wbx");  // never over an earlier one
        if (!f && errno == EEXIST) continue;
        if (!f) {
            fm::Report(path, std::string("cannot start a recording: ") + std::strerror(errno));
            return;
        }
        outputs_.push_back({f, path, true});
        Put(outputs_.back(), log_);
        if (outputs_.back().file) fm::Report(path, "recording the session from its start; F9 again ends it");
        return;
    }
    fm::Report(folder_.string(), "cannot start a recording: no free name, 999 recordings are there already");
}

void Recorder::End(Output& out) {
    std::string end = lastFrameLine_ == frame_ ? "" : "frame " + std::to_string(frame_) + "\n";
    end += "quit\n";
    Put(out, end);
    if (out.file && std::fflush(out.file) != 0) Cut(out, errno);
    if (!out.file) return;  // cut, and said so
    const bool ok = std::fclose(out.file) == 0;
    const int error = errno;
    out.file = nullptr;
    if (!ok) {
        out.cut = true;
        fm::Report(out.name, std::string("the recording could not be finished: ") + std::strerror(error));
    } else if (out.numbered) {
        fm::Report(out.name, "recorded " + std::to_string(frame_) +
                                 " frames; replay: forward-march --script " + out.name);
    }
}

void Recorder::Finish() {
    for (Output& out : outputs_)
        if (out.file) End(out);
}
