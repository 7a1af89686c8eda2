/*
 * Wraps the real back end and routes its calls through the recorder, so that what gets recorded is
 * what the game gets. Poll passes on fresh input and the screen size, FrameSeconds settles how
 * long the frame lasts and reports that length, and SetScreen applies a replay's size where the
 * back end allows it.
 */
#include "app/session_backend.h"

#include <algorithm>
#include <string>

#include "platform/report.h"

// Both references are kept, so `inner` and `recorder` must outlive this object.
SessionBackend::SessionBackend(fm::Backend& inner, Recorder& recorder, std::function<void(fm::Vec2)> resize)
    : inner_(inner), recorder_(recorder), resize_(std::move(resize)) {}

void SessionBackend::Poll(fm::InputEvents& events) {
    // `events` may already hold input, so the sizes before the poll mark where the new events
    // begin; with 2 pointer events before and 3 after, just the third reaches the recorder.
    const size_t pointer = events.pointer.size(), keys = events.keys.size(), focus = events.focus.size();
    inner_.Poll(events);
    recorder_.Screen(inner_.ScreenSize());  // a window resized since the last frame
    fm::InputEvents fresh;
    fresh.pointer.assign(events.pointer.begin() + pointer, events.pointer.end());
    fresh.keys.assign(events.keys.begin() + keys, events.keys.end());
    fresh.focus.assign(events.focus.begin() + focus, events.focus.end());
    recorder_.Polled(fresh);
    // F9 belongs to the recorder: the game never sees it, so a replay, which has no F9, runs the same.
    std::erase_if(events.keys, [](const fm::KeyEvent& k) { return Recorder::IsRecorderKey(k.key); });
}

double SessionBackend::FrameSeconds() {
    double seconds = inner_.FrameSeconds();  // always asked, so the back end's own clock goes on
    // A length set for one frame wins over the fixed 1/60 s and is used up here, so the next frame
    // falls back unless it is set again.
    if (next_) {
        seconds = *next_;
        next_.reset();
    } else if (recordedTime_) {
        seconds = 1.0 / 60.0;
    }
    recorder_.FrameEnds(seconds);
    return seconds;
}

void SessionBackend::SetScreen(fm::Vec2 size) {
    if (resize_) {
        resize_(size);
        recorder_.Screen(size);
        return;
    }
    const fm::Vec2 own = inner_.ScreenSize();
    // A window keeps its size, so a mismatch is reported once per session, however many sizes the
    // recording asks for.
    if ((own.x != size.x || own.y != size.y) && !toldWindowSize_) {
        toldWindowSize_ = true;
        fm::Report("replay", "the recording's screen is " + std::to_string(static_cast<int>(size.x)) + "x" +
                                 std::to_string(static_cast<int>(size.y)) + " pixels, this window " +
                                 std::to_string(static_cast<int>(own.x)) + "x" +
                                 std::to_string(static_cast<int>(own.y)) +
                                 ": presses may land elsewhere (replay it headless to repeat it exactly)");
    }
}
