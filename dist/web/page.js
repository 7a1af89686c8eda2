// The page around the game: the loading progress, the message for a browser that cannot run it, full
// screen at the first touch, the phone's back gesture as the game's back key, and the service worker.
'use strict';
(function () {
  var russian = /^(ru|uk|be)\b/i.test(navigator.language || '');
  var say = russian ? {
    loading: 'Загрузка', of: 'из', mb: 'МБ', starting: 'Запуск…',
    turn: 'Поверните телефон горизонтально',
    noWasm: 'Этот браузер не умеет запускать WebAssembly.',
    noGl: 'Этот браузер не даёт игре WebGL для рисования.',
    advice: 'Откройте игру в новой версии Chrome, Firefox, Safari или Edge.',
    failed: 'Игра не запустилась.',
    offline: 'Нет связи, а игра ещё не сохранена для игры без сети. Откройте её снова, когда связь будет.',
  } : {
    loading: 'Loading', of: 'of', mb: 'MB', starting: 'Starting…',
    turn: 'Turn your phone sideways',
    noWasm: 'This browser cannot run WebAssembly.',
    noGl: 'This browser gives the game no WebGL to draw with.',
    advice: 'Open the game in a recent Chrome, Firefox, Safari or Edge.',
    failed: 'The game did not start.',
    offline: 'There is no network, and the game is not yet kept for playing offline. Open it again when you are online.',
  };
  document.documentElement.lang = russian ? 'ru' : 'en';
  var $ = function (id) { return document.getElementById(id); };
  $('turnText').textContent = say.turn;

  function fail(title, detail) {
    $('loading').hidden = true;
    $('unsupported').hidden = false;
    var m = $('message');
    m.textContent = '';
    var b = document.createElement('b');
    b.textContent = title;
    m.appendChild(b);
    m.appendChild(document.createTextNode(detail || ''));
    window.fmPage.failed = title;
  }
  // What the tests and benchmarks read: when the first frame was drawn, each scene as it was built (name,
  // time) and each frame's time in the game's code.
  window.fmPage = {failed: null, firstFrame: 0, say: say, scenes: [], frames: null};

  function webgl() {
    try {
      var c = document.createElement('canvas');
      var gl = window.WebGLRenderingContext && (c.getContext('webgl') || c.getContext('experimental-webgl'));
      var lose = gl && gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();  // only a question: the game makes its own
      return !!gl;
    } catch (e) {
      return false;
    }
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
    return fail(say.noWasm, say.advice);

  // The loading bar counts the bytes of the game's content as they come.
  function progress(done, total) {
    if (!(total > 0)) return;
    $('fill').style.width = Math.min(100, 100 * done / total).toFixed(1) + '%';
    $('status').textContent = say.loading + ' ' + (done / 1e6).toFixed(1) + ' ' + say.of + ' ' +
        (total / 1e6).toFixed(1) + ' ' + say.mb;
  }

  var canvas = $('canvas');
  window.Module = {
    canvas: canvas,
    arguments: (function () {
      // ?lang=ru stands in for the device language, as --lang does on the desktop.
      var lang = new URLSearchParams(location.search).get('lang');
      return lang && /^[a-z]{2,3}$/i.test(lang) ? ['--lang', lang] : [];
    })(),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress(Number(m[1]), Number(m[2]));
      else if (text) $('status').textContent = say.starting;
    },
    onAbort: function (what) { fail(say.failed, String(what || '')); },
    onSceneLoaded: function (name) { window.fmPage.scenes.push([name, performance.now()]); },
    onGameFrame: function (frame, ms) {
      if (window.fmPage.frames) window.fmPage.frames.push([performance.now(), ms]);
      if (frame !== 1) return;
      window.fmPage.firstFrame = performance.now();
      $('loading').hidden = true;
      canvas.focus();
      registerWorker();
    },
  };

  // A touch asks for the full screen where the browser allows it (not on a desktop's mouse).
  document.addEventListener('pointerup', function (e) {
    if (e.pointerType !== 'touch' || document.fullscreenElement) return;
    var root = document.documentElement;
    if (!root.requestFullscreen) return;
    root.requestFullscreen({navigationUI: 'hide'}).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }, true);
  ['gesturestart', 'dblclick'].forEach(function (kind) {
    document.addEventListener(kind, function (e) { e.preventDefault(); }, {passive: false});
  });

  // The phone's back gesture goes back in the page's history: one step is kept in hand for the game.
  history.replaceState({game: 'base'}, '');
  history.pushState({game: 'play'}, '');
  window.addEventListener('popstate', function () {
    if (window.Module && Module._fm_web_back) Module._fm_web_back();
    history.pushState({game: 'play'}, '');
  });

  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('forward-march: offline play is not available: ' + e);
    });
  }

  // The game's files are asked for first; the question whether the browser draws with WebGL (which may
  // take a while on its first asking) is put while they come. Without it the game does not start.
  function start() {
    var script = document.createElement('script');
    script.src = 'forward-march.js';
    script.onerror = function () { fail(say.failed, navigator.onLine === false ? say.offline : ''); };
    document.body.appendChild(script);
    if (!webgl()) {
      window.Module.noInitialRun = true;
      window.Module.preRun = [function () { throw 'no WebGL'; }];
      fail(say.noGl, say.advice);
    }
  }

  // A new build waiting to take over does so before the game loads, so that every file comes from one
  // build; the page then loads again, from it.
  // (Only a page a worker already serves can find a new one waiting: a first visit starts at once.)
  if ('serviceWorker' in navigator && window.isSecureContext && navigator.serviceWorker.controller) {
    navigator.serviceWorker.getRegistration().then(function (reg) {
      if (reg && reg.waiting && navigator.serviceWorker.controller) {
        navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
        reg.waiting.postMessage('take-over');
        return;
      }
      start();
    }, start);
  } else {
    start();
  }
})();
