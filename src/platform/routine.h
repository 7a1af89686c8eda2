// Routines: game code that waits for game seconds or for the next frame, on C++20 coroutines.
//
//   Routine Progress() { for (;;) { Step(); co_await Wait(1.0f); } }
//   StartRoutine("Progress", Progress());
//
// Routines are member functions that take their parameters by value. They run on the frame loop only;
// their object owns them and ends them when it is hidden or destroyed.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/coroutine.h"

namespace fm {

class Routine {
  public:
    struct promise_type {
        double resumeAt = 0.0;        // game time at which a timed wait is over
        uint64_t suspendedFrame = 0;  // frame in which it last waited: it never resumes in that frame
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

namespace detail {
double WaitClock();
uint64_t WaitFrame();
}  // namespace detail

// Waits `seconds` of game time (standing still while the time scale is 0); resumes in a later frame.
struct Wait {
    float seconds = 0.0f;
    explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().resumeAt = detail::WaitClock() + static_cast<double>(seconds);
        h.promise().suspendedFrame = detail::WaitFrame();
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().resumeAt = 0.0;
        h.promise().suspendedFrame = detail::WaitFrame();
    }
    void await_resume() const noexcept {}
};

}  // namespace fm
