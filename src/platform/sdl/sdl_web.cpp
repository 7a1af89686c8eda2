#if defined(__EMSCRIPTEN__)
#include "platform/sdl/sdl_web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/report.h"

namespace fm::web {

namespace {

Engine* g_engine = nullptr;
std::function<bool()> g_frame;
std::function<void()> g_end;
bool g_over = false;     // the run ended: no more frames
uint64_t g_written = 0;  // the stores' writes copied to the browser's storage, or on their way
int g_backPresses = 0;   // back gestures not yet given to the game
bool g_backHeld = false;
int g_drawn[4] = {};  // the last frame's renderer calls, pieces, triangles and thousandths of screens

// Copies the saves folder (an IndexedDB mount, set up before the game starts) to the browser's storage.
// One copy at a time; a save made meanwhile is copied when it is done. A copy that fails is reported
// and made again after the next frame's save, or the next save.
void CopySaves() {
    // clang-format off
    EM_ASM({
        var saves = Module.fmSaves || (Module.fmSaves = {busy: false, again: false});
        if (saves.busy) { saves.again = true; return; }
        saves.busy = true;
        FS.syncfs(false, function done(error) {
            if (error) {
                err('forward-march: saves: the browser did not store them (' + error +
                    '); progress since the last stored save may be lost if the page is closed');
            }
            if (saves.again) { saves.again = false; FS.syncfs(false, done); return; }
            saves.busy = false;
            if (Module.onSavesStored) Module.onSavesStored(!error);
        });
    });
    // clang-format on
}

void Frame() {
    if (g_over) return;
    Engine& engine = *g_engine;
    const double start = emscripten_get_now();
    if (!g_frame()) {
        g_over = true;
        // The run is over (the page cannot close itself, but a script or --frames can end it).
        emscripten_cancel_main_loop();
        g_end();
    }
    // Any of the saves folder's stores: the progress, or the comfort settings beside it.
    if (PreferencesStore::AllWrites() != g_written) {
        g_written = PreferencesStore::AllWrites();
        CopySaves();
    }
    // clang-format off
    EM_ASM({ if (Module.onGameFrame) Module.onGameFrame($0, $1); }, static_cast<double>(engine.clock().frame),
           emscripten_get_now() - start);
    // clang-format on
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // The back end's own handler, registered before this one, has queued the window's hidden event: this
    // frame gives it to the game, which pauses a battle as it does for a minimised window.
    if (e->hidden && g_engine) Frame();
    return 0;
}

}  // namespace

void RunInPage(Engine& engine, std::function<bool()> frame, std::function<void()> end) {
    g_engine = &engine;
    g_frame = std::move(frame);
    g_end = std::move(end);
    g_written = PreferencesStore::AllWrites();
    emscripten_set_visibilitychange_callback(nullptr, 0, OnVisibility);
    // 0 frames a second: on the browser's animation frames; true: this call does not return.
    emscripten_set_main_loop(Frame, 0, true);
    __builtin_unreachable();
}

void PollPage(InputEvents& events) {
    // A back gesture is a key's press: down in one frame, up in the next.
    if (g_backHeld) {
        events.keys.push_back({"AC Back", false});
        g_backHeld = false;
    } else if (g_backPresses > 0) {
        --g_backPresses;
        events.keys.push_back({"AC Back", true});
        g_backHeld = true;
    }
}

void SceneBuilt(const char* name) {
    // clang-format off
    EM_ASM({ if (Module.onSceneLoaded) Module.onSceneLoaded(UTF8ToString($0)); }, name);
    // clang-format on
}

void FrameDrawn(int batches, int pieces, int triangles, double screens) {
    g_drawn[0] = batches;
    g_drawn[1] = pieces;
    g_drawn[2] = triangles;
    g_drawn[3] = static_cast<int>(screens * 1000);
}

}  // namespace fm::web

// The last frame's drawing: renderer calls, pieces, triangles and the area filled in thousandths of the
// screen (the benchmarks draw as much).
extern "C" EMSCRIPTEN_KEEPALIVE const int* fm_web_draw_stats() {
    return fm::web::g_drawn;
}

// The page's back gesture (its history going back), for the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void fm_web_back() {
    ++fm::web::g_backPresses;
}
#endif
