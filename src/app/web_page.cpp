// What the web page asks of the running game (the web build only).
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <string>

#include "core/state_dump.h"

// The game's state as --dump-state writes it, for the page's tests and benchmarks.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fm_web_state() {
    static std::string text;
    text = DumpState().dump();
    return text.c_str();
}
#endif
