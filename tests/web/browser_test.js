// The web build in a real browser (Debian's chromium, headless), on a phone's viewport (2340 x 1080 at
// pixel ratio 3, touch) and a desktop's (1280 x 720, mouse), against the site served locally:
//   node --test tests/web/      (scripts/test runs it after scripts/web --build)
'use strict';
const {describe, it, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {Browser, Game, phone, desktop, site, startServer, share, savedFiles, sleep} = require('./game.js');
const {serve} = require('../../tools/web/serve.js');

const prefsFile = '/libsdl/ForwardMarch/forward-march/prefs.json';
const backupFile = prefsFile + '.bak';
const comfortFile = '/libsdl/ForwardMarch/forward-march/prefs.comfort.json';

// The map's paper and the attack button's red, as the style guide has them.
const sand = [0xE2, 0xD2, 0xA2];
const red = [0xC9, 0x39, 0x2B];

// Counts the sound's output buffers that are not silent, in window.heard.
const listen = `(() => {
  const node = Module.SDL2.audio.scriptProcessorNode;
  const play = node.onaudioprocess;
  window.heard = 0;
  node.onaudioprocess = (e) => {
    play(e);
    const data = e.outputBuffer.getChannelData(0);
    for (let i = 0; i < data.length; ++i) if (Math.abs(data[i]) > 0.01) { ++window.heard; break; }
  };
  return true;
})()`;

let server;
before(async () => { server = await startServer(); });
after(async () => { if (server) await server.stop(); });

// Two tests of a suite at a time: most of a test waits for the game's frames, and a two-core machine has
// room for two browsers.
const together = {concurrency: 2};

// A browser of its own (a new profile: its own storage, no service worker) for each test.
async function withBrowser(fn) {
  const browser = await Browser.launch();
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

// From the map through mission 0 to its report and back: Attack, the tutorial closed, the report taken.
async function playMissionZero(game) {
  await game.scene('Map', 60000, 'ScreenMap.StartLevel');
  await game.pressUntil('ScreenMap.StartLevel', (s) => s.scene === 'Stage_0');
  const tutorial = await game.until((s) => s.shown && s.shown.includes('tutorial'), 60000, 'the tutorial');
  const close = Object.keys(tutorial.controls).find((c) => c.startsWith('TutorialScreen.'));
  assert.ok(close, `the tutorial has a control: ${Object.keys(tutorial.controls)}`);
  await game.pressUntil(close, (s) => !s.shown.includes('tutorial'));
  const report = await game.until((s) => s.shown && s.shown.includes('report'), 120000, 'the report');
  assert.equal(report.isStageComplete, true);
  // The report takes a tap anywhere once it has counted.
  const {width, height} = game.viewport;
  const end = Date.now() + 30000;
  while ((await game.state()).scene !== 'Map') {
    assert.ok(Date.now() < end, 'the report led back to the map');
    await game.tap(width / 2, height / 2);
    await sleep(700);
  }
  return mapShown(game);
}

// The map in and its texts filled in.
function mapShown(game, ms = 60000) {
  return game.until((s) => s.scene === 'Map' && s.controls && s.controls['ScreenMap.StartLevel'] &&
      s.ScreenMap && s.ScreenMap.nameTxt, ms, 'the map');
}

describe('on a phone and on a desktop', together, () => {
  for (const viewport of [phone, desktop]) {
    const title = `${viewport.name}: draws the map, and Attack starts mission 0, which plays to its report`;
    it(title, async () => {
      await withBrowser(async (browser) => {
        const game = await Game.open(browser, viewport, server.url);
        const map = await game.scene('Map', 60000, 'ScreenMap.StartLevel');
        assert.equal(map.curLevel, 0);
        // Once the fade from black is over (on a loaded machine it takes more frames of time).
        const {width, height} = viewport;
        let shot, paper = 0;
        for (const end = Date.now() + 30000; paper <= 0.1 && Date.now() < end; await sleep(500)) {
          shot = await game.screenshot();
          paper = share(shot, {x: width * 0.1, y: height * 0.2, w: width * 0.8, h: height * 0.6}, sand, 40,
              viewport.scale);
        }
        assert.equal(shot.width, Math.round(viewport.width * viewport.scale), 'drawn at the device\'s pixels');
        assert.ok(paper > 0.1, `the map's paper shows between its woods, rivers and snow (${paper.toFixed(2)})`);
        const at = await game.where('ScreenMap.StartLevel');
        const button = share(shot, {x: at.x - width * 0.06, y: at.y - height * 0.03, w: width * 0.12,
          h: height * 0.06}, red, 50, viewport.scale);
        assert.ok(button > 0.3, `the attack button is drawn where it is pressed (${button.toFixed(2)})`);
        const back = await playMissionZero(game);
        assert.equal(back.curLevel, 1, 'mission 0 won');
        assert.equal(back.ScreenMap.nameTxt, 'Mission 1');
        if (viewport.touch) {
          // Progress survives a reload: the save is in the browser's storage.
          await game.reload();
          const again = await mapShown(game);
          assert.equal(again.curLevel, 1);
          assert.equal(again.ScreenMap.nameTxt, 'Mission 1');
        }
      });
    });
  }
});

describe('saves in the browser', together, () => {
  it('a reload in the middle of a save leaves the old save or the new one, whole', async () => {
    await withBrowser(async (browser) => {
      const game = await Game.open(browser, phone, server.url);
      await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      await game.page.waitFor('Module.fmSaves && !Module.fmSaves.busy', 10000, 'the first save stored');
      const keys = Object.keys(JSON.parse((await savedFiles(game.page))[prefsFile])).sort();
      // Each round: a new value saved by the game's own path (the settings' sound volume, saved when the
      // panel closes), and the page reloaded as the save goes to the browser's storage: at once, then a
      // little later each round, so that some reloads cut the storing short and some do not.
      const seen = [];
      for (let round = 0; round < 6; ++round) {
        const before = (await game.state()).soundVolume;
        await game.page.evaluate(`(() => {
          const copy = FS.syncfs;
          FS.syncfs = function (populate, done) {
            copy.call(FS, populate, done);
            if (populate) return;
            const when = ${round};
            if (when === 0) location.reload();  // at once: the storing has only been asked for
            else if (when === 1) Promise.resolve().then(() => location.reload());
            else setTimeout(() => location.reload(), (when - 2) * 2);
          };
          return true;
        })()`);
        await game.pressUntil('ScreenSettings.Init', (s) => s.controls && s.controls['ScreenSettings.Min_Sound']);
        await game.press(round % 2 ? 'ScreenSettings.Plus_Sound' : 'ScreenSettings.Min_Sound');
        const changed = (await game.until((s) => s.soundVolume !== before, 10000, 'the volume changed')).soundVolume;
        const loaded = game.page.once('Page.loadEventFired', 30000);
        await game.press('ScreenSettings.Close');
        await loaded;
        await game.running();
        const after = await game.scene('Map', 60000, 'ScreenMap.StartLevel');
        const saved = JSON.parse((await savedFiles(game.page))[prefsFile]);  // whole: it reads
        assert.deepEqual(Object.keys(saved).sort(), keys, 'every key of a save');
        assert.equal(saved.soundVolume, after.soundVolume, 'the game loaded what is stored');
        assert.ok([before, changed].includes(after.soundVolume), `old or new: ${before} ${changed} ${after.soundVolume}`);
        assert.ok(game.page.console.every((l) => !/preferences file/.test(l)), 'no damaged save was found');
        seen.push(after.soundVolume === before ? 'old' : 'new');
      }
      console.log(`# reloads in the middle of saves found: ${seen.join(' ')}`);
    });
  });

  it('keeps a comfort setting over a reload, in its own file beside the save', async () => {
    await withBrowser(async (browser) => {
      const game = await Game.open(browser, phone, server.url);
      await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      await game.pressUntil('ScreenSettings.Init', (s) => s.controls && s.controls['ScreenComfort.Init']);
      await game.pressUntil('ScreenComfort.Init', (s) => s.controls && s.controls['ScreenComfort.Shake']);
      const before = (await game.state()).comfort.screenShake;
      await game.press('ScreenComfort.Shake');
      await game.until((s) => s.comfort.screenShake !== before, 10000, 'the shake switched');
      // The switch alone writes a file (no progress changed): it reaches the browser's storage too.
      let files = {};
      for (const end = Date.now() + 10000; !files[comfortFile] && Date.now() < end; await sleep(200))
        files = await savedFiles(game.page);
      assert.ok(files[comfortFile], `the comfort file is stored: ${Object.keys(files)}`);
      assert.equal(JSON.parse(files[comfortFile]).screenShake, before ? 0 : 1);
      if (files[prefsFile]) assert.equal(JSON.parse(files[prefsFile]).screenShake, undefined, 'not in the save');
      await game.reload();
      const again = await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      assert.equal(again.comfort.screenShake, !before);
    });
  });

  it('a damaged save falls back to the backup, as on the desktop', async () => {
    await withBrowser(async (browser) => {
      const game = await Game.open(browser, phone, server.url);
      await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      // Two saves: the backup holds the first, the file the second.
      for (const control of ['ScreenSettings.Min_Sound', 'ScreenSettings.Min_Sound']) {
        await game.pressUntil('ScreenSettings.Init', (s) => s.controls && s.controls[control]);
        const before = (await game.state()).soundVolume;
        await game.press(control);
        await game.until((s) => s.soundVolume !== before, 10000, 'the volume changed');
        await game.pressUntil('ScreenSettings.Close', (s) => !s.controls['ScreenSettings.Close']);
        await game.page.waitFor('Module.fmSaves && !Module.fmSaves.busy', 10000);
      }
      let files = await savedFiles(game.page);
      const backup = JSON.parse(files[backupFile]);
      assert.notEqual(JSON.parse(files[prefsFile]).soundVolume, backup.soundVolume);
      files = await savedFiles(game.page, {[prefsFile]: '{"numSave": 5, "soundVol'});
      await game.reload();
      const s = await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      assert.equal(s.soundVolume, backup.soundVolume, 'the backup\'s progress');
      assert.ok(game.page.console.some((l) => /is not valid JSON.*loaded the backup/.test(l)),
          `the damage is named:\n${game.page.console.join('\n')}`);
    });
  });
});

// One at a time: beside another browser playing, the first touch's click was not heard.
describe('the page', () => {
  it('pauses the battle and stops the music while it is hidden', async () => {
    await withBrowser(async (browser) => {
      const game = await Game.open(browser, desktop, server.url);
      await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      await game.pressUntil('ScreenMap.StartLevel', (s) => s.scene === 'Stage_0');
      await game.until((s) => s.shown.includes('tutorial'), 60000, 'the tutorial');
      await game.pressUntil('TutorialScreen.Close', (s) => !s.shown.includes('tutorial'));
      await sleep(500);
      const running = await game.state();
      assert.ok(running.isPlay && running.timeScale === 1, 'the battle runs');
      await game.page.evaluate(listen);
      await game.page.waitFor('window.heard > 0', 10000, 'the battle music');
      const hidden = await game.hideFor(300, async () => {
        await game.page.evaluate('window.heard = 0');
        await sleep(700);
        return Object.assign(await game.state(), {heard: await game.page.evaluate('window.heard')});
      });
      assert.ok(hidden.shown.includes('pauseScreen'), `paused as it went hidden: ${hidden.shown}`);
      assert.equal(hidden.timeScale, 0);
      assert.equal(hidden.isPlay, false);
      assert.equal(hidden.heard, 0, 'the music stopped');
      const back = await game.until((s) => s.frame > hidden.frame + 10, 10000);
      assert.ok(back.shown.includes('pauseScreen'), 'it waits on the pause panel');
      assert.equal(back.time, hidden.time, 'no game time went by');
      await game.pressUntil('ScreeenPause.Continue', (s) => s.isPlay && s.timeScale === 1);
    });
  });

  it('takes a touch as one press, not also as a mouse click', async () => {
    await withBrowser(async (browser) => {
      const game = await Game.open(browser, phone, server.url);
      await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      await game.pressUntil('ScreenSettings.Init', (s) => s.controls && s.controls['ScreenSettings.Min_Sound']);
      const before = (await game.state()).soundVolume;
      await game.press('ScreenSettings.Min_Sound');  // a step of 0.1 a press
      await game.until((s) => s.soundVolume !== before, 10000, 'the volume changed');
      await sleep(500);  // time for a second press to land, were there one
      const after = (await game.state()).soundVolume;
      assert.ok(Math.abs(before - after - 0.1) < 1e-4, `one step down: ${before} to ${after}`);
    });
  });

  it('starts the sound at the first touch, and that touch\'s click is heard', async () => {
    await withBrowser(async (browser) => {
      const game = await Game.open(browser, phone, server.url);
      await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      // Music silent, effects loud: what is heard after the touch is the touch's own click. (Floats keep
      // their fraction in the file: "1.0", not 1.)
      const saved = (await savedFiles(game.page))[prefsFile]
          .replace(/"musVolume": [^,\n]*/, '"musVolume": 0.0').replace(/"soundVolume": [^,\n]*/, '"soundVolume": 1.0');
      await savedFiles(game.page, {[prefsFile]: saved});
      await game.reload();
      const map = await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      assert.deepEqual([map.musVolume, map.soundVolume], [0, 1]);
      await sleep(2500);
      assert.equal(await game.page.evaluate('Module.SDL2.audioContext.state'), 'suspended',
          'no sound before a gesture');
      await game.page.evaluate(listen);
      await game.press('ScreenMap.StartLevel');  // a button that clicks
      await game.page.waitFor('Module.SDL2.audioContext.state === "running"', 5000, 'the sound running');
      await game.page.waitFor('window.heard > 0', 5000, 'the click heard');
    });
  });

  it('loads from the service worker with the server gone', async () => {
    const own = await startServer();
    try {
      await withBrowser(async (browser) => {
        const game = await Game.open(browser, desktop, own.url);
        await game.scene('Map', 60000, 'ScreenMap.StartLevel');
        await game.page.waitFor(`navigator.serviceWorker.ready.then(r => !!r.active)`, 60000,
            'the service worker ready');
        await game.page.waitFor(`caches.keys().then(k => k.some(n => n.startsWith('forward-march-')))`, 30000);
        await own.stop();
        await game.reload();
        const s = await game.scene('Map', 60000, 'ScreenMap.StartLevel');
        assert.equal(s.curLevel, 0);
        assert.ok(await game.page.evaluate('!!navigator.serviceWorker.controller'), 'served by the worker');
      });
    } finally {
      await own.stop();
    }
  });

  it('takes a new build whole: its own cache, its own files, the old cache gone', async () => {
    // The built site, and the same site with one file changed: a new build, with its own worker.
    const fs = require('fs');
    const os = require('os');
    const path = require('path');
    const crypto = require('crypto');
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'fm-builds-'));
    const first = path.join(root, 'first'), second = path.join(root, 'second');
    fs.cpSync(site, first, {recursive: true});
    fs.cpSync(site, second, {recursive: true});
    const page = fs.readFileSync(path.join(second, 'page.js'), 'utf8') + '\nwindow.fmBuild = "second";\n';
    fs.writeFileSync(path.join(second, 'page.js'), page);
    const worker = fs.readFileSync(path.join(second, 'sw.js'), 'utf8');
    const files = JSON.parse(worker.match(/const FILES = (\{[\s\S]*?\});/)[1]);
    files['page.js'] = crypto.createHash('sha256').update(page).digest('hex');
    const version = crypto.createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
    fs.writeFileSync(path.join(second, 'sw.js'), worker.replace(/const VERSION = "[0-9a-f]+";/,
        `const VERSION = "${version}";`).replace(/const FILES = \{[\s\S]*?\};/, `const FILES = ${JSON.stringify(files)};`));
    let own = await startServer(first);
    const port = own.address().port;
    try {
      await withBrowser(async (browser) => {
        const game = await Game.open(browser, desktop, own.url);
        await game.scene('Map', 60000, 'ScreenMap.StartLevel');
        await game.page.waitFor('navigator.serviceWorker.ready.then(r => !!r.active)', 60000);
        await own.stop();
        own = await serve(second, port);  // the host now has the new build
        own.stop = () => new Promise((r) => own.close(r));
        await game.reload();  // still the first build, whole, while the new one is fetched beside it
        assert.equal(await game.page.evaluate('window.fmBuild || "first"'), 'first');
        await game.page.waitFor('navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))', 60000,
            'the new build waiting');
        await game.reload();  // it takes over before the game loads, and the page loads again from it
        await game.page.waitFor('window.fmBuild === "second"', 60000, 'the new build\'s page');
        await game.running();
        const caches = await game.page.evaluate('caches.keys()');
        assert.deepEqual(caches, [`forward-march-${version}`], 'only the new build\'s cache');
      });
    } finally {
      await own.stop();
      fs.rmSync(root, {recursive: true, force: true});
    }
  });

  for (const [what, script, words] of [
    ['WebAssembly', 'delete window.WebAssembly;', /cannot run WebAssembly/],
    ['WebGL', 'HTMLCanvasElement.prototype.getContext = function () { return null; };', /no WebGL/],
  ]) {
    it(`tells a browser without ${what} that it cannot run the game`, async () => {
      await withBrowser(async (browser) => {
        const page = await browser.newPage(desktop);
        await page.send('Page.addScriptToEvaluateOnNewDocument', {source: script});
        await page.navigate(server.url);
        const text = await page.waitFor(`!document.getElementById('unsupported').hidden &&
            document.getElementById('message').textContent`, 10000);
        assert.match(text, words);
        await sleep(1500);
        assert.equal(await page.evaluate('fmPage.firstFrame === 0 && fmPage.scenes.length === 0'), true,
            'the game did not start');
      });
    });
  }
});
