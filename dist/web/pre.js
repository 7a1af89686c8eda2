// Before the game starts: the saves folder (SDL's preference folder of the game) is an IndexedDB mount,
// filled from the browser's storage; the game starts once it is.
Module.preRun = Module.preRun || [];
Module.preRun.push(function mountSaves() {
  var folder = '/libsdl/ForwardMarch';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) {
      err('forward-march: saves: the browser\'s storage cannot be read (' + error +
          '); progress is kept for this visit only');
    }
    removeRunDependency('saves');
  });
});

// Browsers start sound only on a user's gesture, and not on every kind of event (a touch's start is not
// one): the sound device is woken at each kind that may be, until it runs. The clip that a touch plays
// waits in the mixer meanwhile, so it is heard, not lost.
(function wakeSoundOnGesture() {
  if (typeof document === 'undefined') return;
  var kinds = ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'mouseup', 'keydown', 'click'];
  function wake() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (context && context.state === 'running') {
      kinds.forEach(function (kind) { document.removeEventListener(kind, wake, true); });
    }
  }
  kinds.forEach(function (kind) { document.addEventListener(kind, wake, true); });
})();
