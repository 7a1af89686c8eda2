// The game's clocks read performance.now(), which node and browsers both have, rather than node's
// hrtime (an array made at every read: the engine reads its clock a dozen times a frame).
mergeInto(LibraryManager.library, {
  emscripten_get_now: function () {
    return performance.now();
  },
});
