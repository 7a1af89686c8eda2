// The SDL back end's part in a web page (the web build only): the frames on the browser's animation
// frames, the page going hidden, the phone's back gesture, and the saves kept in the browser's storage.
#pragma once

#include <functional>

#include "platform/input.h"

namespace fm {
class Engine;
}

namespace fm::web {

// Runs `frame` (one of the engine's frames; false once the run is over) on the browser's animation frames
// until the page is closed, or until the run is over, and then `end`: the call does not return, and what
// the caller holds on its stack stays in place for the frames. A page that goes hidden (another tab, a
// locked phone) runs one frame at once, in which the game hears that it went to the background and the
// music stops; then the browser gives it no frames until it is shown again. After each frame in which the
// preferences stores wrote a file (the progress, or the comfort settings beside it), the saves folder is
// copied to the browser's storage (IndexedDB) in one transaction, so a reload or a killed browser finds the
// last whole save there, never half of one.
[[noreturn]] void RunInPage(Engine& engine, std::function<bool()> frame, std::function<void()> end);

// Adds the page's own events since the last frame: the phone's back gesture as the key "AC Back".
void PollPage(InputEvents& events);

// What the back end tells the page (Module.onSceneLoaded(name); fm_web_draw_stats for benchmarks).
void SceneBuilt(const char* name);
void FrameDrawn(int batches, int pieces, int triangles, double screens);

}  // namespace fm::web
