/*
 * Writes a play session as script text while it happens. Begin makes the header, then each frame's
 * events gather in frameEvents_ until FrameEnds turns them into lines and hands them to Write.
 * Write keeps the text in log_ and copies it to every open output, so a recording asked for late
 * can still start from the header. RecordTo comes before Begin, and Finish comes last to add the
 * closing quit. A toggle only sets a flag, which FrameEnds acts on once the frame's own lines are
 * written.
 */
#include "app/recorder.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/files.h"
#include "platform/report.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;  // a frame the replay gives no length lasts this long

template <class T>
std::string Shortest(T v) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v);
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

std::string Point(const char* verb, fm::Vec2 p) {
    return std::string(verb) + " " + Shortest(p.x) + " " + Shortest(p.y) + "\n";
}

}  // namespace

// These lines are options to the script reader, which takes them only before the first command, so
// they must all stand ahead of any `frame` line. The assignment to log_ also starts the session
// text afresh.
void Recorder::Begin(const Start& start) {
    screen_ = start.screen;
    log_ = "# Forward March " FM_VERSION
           ": a recorded session. Replay: forward-march --headless --script FILE\n";
    if (!start.assets.empty()) log_ += "# made with --assets " + start.assets + ": replay it with the same\n";
    log_ += "recording 1\n";
    log_ += "seed " + std::to_string(start.seed) + "\n";
    log_ += "lang " + start.lang + "\n";
    log_ += "scene " + start.scene + "\n";
    log_ += std::string("adverts ") + (start.adverts ? "house" : "none") + "\n";
    // The reader accepts only whole numbers for a screen size, so the floats are cut to integers
    // first.
    log_ += "screen " + Shortest(static_cast<long>(start.screen.x)) + " " +
            Shortest(static_cast<long>(start.screen.y)) + "\n";
    // The map gives each key once, as the reader needs: it refuses a save key that comes twice.
    // The key is quoted even when plain, since the reader wants quotes there.
    for (const auto& [key, value] : start.saves) {
        log_ += "save " + JsonQuoted(key);
        if (const int* i = std::get_if<int>(&value))
            log_ += " int " + std::to_string(*i) + "\n";
        else if (const float* f = std::get_if<float>(&value))
            log_ += " float " + Shortest(*f) + "\n";  // the float's own shortest text: it reads back exactly
        else
            log_ += " string " + JsonQuoted(std::get<std::string>(value)) + "\n";
    }
    Write({});  // the header, to the file --record opened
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

// The limit is checked before the text is added, so log_ does not grow past mostKept_. Once the
// log is dropped, files that have already started still get each new piece. The text may be empty,
// as Begin uses it to push the header out.
void Recorder::Write(const std::string& text) {
    if (!dropped_ && log_.size() + text.size() > mostKept_) {
        // A replay could not read it whole, so keeping it only fills the memory of a long session.
        dropped_ = true;
        // Swapping with an empty string gives the memory back; clear() would normally keep the
        // capacity.
        std::string().swap(log_);
        fm::Report("recording", "the session is longer than a replay can read (" + fm::SizeText(mostKept_) +
                                    "); it is no longer kept, so F9 cannot record it from its start");
    }
    if (!dropped_) log_ += text;
    for (Output& out : outputs_) {
        if (!out.file) continue;
        if (!out.started && !dropped_) {  // a file opened before the session began takes all of it so far
            // log_ already ends with `text`, so that part is left out here and written just below.
            // With 300 bytes in the log and 40 of them new, 260 go out first, then the 40.
            std::fwrite(log_.data(), 1, log_.size() - text.size(), out.file);
            out.started = true;
        }
        std::fwrite(text.data(), 1, text.size(), out.file);
    }
}

// Closes the frame. One with the usual length, no input and no new screen size gets no line at
// all, and the number on the next `frame` line covers the gap.
void Recorder::FrameEnds(double seconds) {
    ++frame_;
    const fm::InputEvents& e = frameEvents_;
    // An exact comparison: any other length, however close, is written out in full so that the
    // replay can repeat it.
    const bool timed = seconds != kFrame;
    if (timed || screenChanged_ || !e.pointer.empty() || !e.keys.empty() || !e.focus.empty()) {
        std::string text = "frame " + std::to_string(frame_) + (timed ? " " + Shortest(seconds) : "") + "\n";
        lastFrameLine_ = frame_;
        if (screenChanged_)
            text += "screen " + Shortest(static_cast<long>(screen_.x)) + " " +
                    Shortest(static_cast<long>(screen_.y)) + "\n";
        // Events are grouped by kind: pointer, then keys, then focus. Order is kept within a kind,
        // not between kinds.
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

    // Handled after Write, so a recording that starts here already has this frame in log_, and one
    // that ends here includes it.
    if (toggle_) {
        toggle_ = false;
        Output* open = nullptr;
        // Only a numbered output answers to F9; the file from --record runs on untouched.
        for (Output& out : outputs_)
            if (out.numbered && out.file) open = &out;
        if (open) {
            End(*open);
        } else if (dropped_) {
            fm::Report("recording",
                       "cannot start a recording: the session is too long to replay from its "
                       "start; a new run can be recorded");
        } else {
            // The first free number: an earlier run's recordings stay as they are.
            bool tried = false;
            for (int n = 1; n <= 999 && !open && !tried; ++n) {
                char name[48];
                std::snprintf(name, sizeof name, "forward-march-recording-%03d.txt", n);
                const std::string path = name;
                // The `x` makes fopen fail with EEXIST when the name is taken, so the test and the
                // creation are one step. Any other error would likely hit the next number too, so
                // it ends the search.
                std::FILE* f = std::fopen(path.c_str(), "wbx");  // never over an earlier one
                if (!f && errno == EEXIST) continue;
                if (!f) {
                    fm::Report(path, std::string("cannot start a recording: ") + std::strerror(errno));
                    tried = true;
                    break;
                }
                std::fwrite(log_.data(), 1, log_.size(), f);
                // The last `true` marks the file as started; without it the next Write would send
                // the whole log a second time. The pointer is taken after push_back because
                // growing the vector moves its elements.
                outputs_.push_back({f, path, true, true});
                open = &outputs_.back();
                fm::Report(path, "recording the session from its start; F9 again ends it");
            }
            if (!open && !tried)
                fm::Report("recording", "no free name: 999 recordings are in this folder already");
        }
    }
    for (Output& out : outputs_)
        if (out.file) std::fflush(out.file);  // a run that dies leaves every frame before it
}

// Gives quit its own frame when nothing was written for the current one. If the last input came in
// frame 100 and the recording ends in frame 250, it writes "frame 250" and then "quit". With no
// frames at all both counters are 0, and quit stands alone. None of this enters log_, so a later
// recording does not inherit the quit.
void Recorder::End(Output& out) {
    std::string end = lastFrameLine_ == frame_ ? "" : "frame " + std::to_string(frame_) + "\n";
    end += "quit\n";
    std::fwrite(end.data(), 1, end.size(), out.file);
    const bool ok = std::fclose(out.file) == 0;
    // After fclose the stream is gone even when it failed. The null keeps Write, Finish and the
    // destructor away from it.
    out.file = nullptr;
    if (!ok)
        fm::Report(out.name, std::string("the recording could not be finished: ") + std::strerror(errno));
    else if (out.numbered)
        fm::Report(out.name, "recorded " + std::to_string(frame_) +
                                 " frames; replay: forward-march --script " + out.name);
}

void Recorder::Finish() {
    for (Output& out : outputs_)
        if (out.file) End(out);
}
