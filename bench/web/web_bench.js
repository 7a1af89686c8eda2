#!/usr/bin/env node
// The web build's figures, measured here in headless chromium and under node (a benchmark: it prints, it
// passes or fails nothing):
//   size       every file of the site gzipped, and what a first visit transfers
//   startup    from navigation to the first frame and to the map's first frame, first and second visit
//   battle     the busiest battle's frames at 1280 x 720 against a bare WebGL page drawing as many
//              textured quads in as many calls, in the same run (99th percentiles)
//   bot        the bot's whole campaign on the web build under node against the desktop's headless binary
// Usage: node bench/web/web_bench.js [size|startup|battle|bot ...] [--runs N] [--seconds S]
//   (bench/web/run builds what it needs first)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {Browser, Game, desktop, phone, site, startServer, savedFiles, sleep} = require('../../tests/web/game.js');

const root = path.join(__dirname, '..', '..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const runs = option('--runs', 5);
const seconds = option('--seconds', 20);
const wanted = args.filter((a, i) => !a.startsWith('--') && !(i > 0 && args[i - 1].startsWith('--')));
const all = wanted.length === 0;
const nodeGame = path.join(root, 'build-web', 'game', 'dist', 'web', 'forward-march-node.js');
const native = process.env.FM_NATIVE || path.join(root, 'build', 'src', 'app', 'forward-march');

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const percentile = (v, p) => {
  const s = [...v].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p / 100 * s.length))];
};
const mb = (b) => (b / 1e6).toFixed(2) + ' MB';

async function size() {
  let raw = 0, zipped = 0;
  const rows = [];
  for (const f of fs.readdirSync(site, {recursive: true})) {
    const file = path.join(site, f);
    if (!fs.statSync(file).isFile()) continue;
    const body = fs.readFileSync(file);
    const z = zlib.gzipSync(body, {level: 9}).length;
    raw += body.length;
    zipped += z;
    rows.push([f, body.length, z]);
  }
  rows.sort((a, b) => b[2] - a[2]);
  for (const [f, r, z] of rows.slice(0, 6)) console.log(`  ${f.padEnd(24)} ${mb(r).padStart(9)}  gzip ${mb(z)}`);
  console.log(`size: the site ${mb(raw)}, gzipped ${mb(zipped)} (aim: at most 4 MB)`);
  // What a first visit transfers, as the browser counts it.
  const server = await startServer();
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage(desktop);
    await page.send('Network.enable');
    let sent = 0;
    page.on('Network.loadingFinished', (p) => { sent += p.encodedDataLength; });
    const game = new Game(browser, page, desktop);
    await game.load(server.url);
    await page.waitFor('navigator.serviceWorker.ready.then(() => true)', 60000);
    await sleep(3000);  // the service worker's own copies of the files
    console.log(`size: a first visit transferred ${mb(sent)} (the page's loads and the service worker's copies)`);
  } finally {
    await browser.close();
    await server.stop();
  }
}

async function startup() {
  const server = await startServer();
  const first = [], second = [], firstMap = [], secondMap = [];
  try {
    for (let run = 0; run < runs; ++run) {
      const browser = await Browser.launch();
      try {
        for (const [frames, maps] of [[first, firstMap], [second, secondMap]]) {
          const page = await browser.newPage(desktop);
          const game = new Game(browser, page, desktop);
          await game.load(server.url);
          const s = await game.scene('Map', 60000, 'ScreenMap.StartLevel');
          void s;
          const t = await page.evaluate(`(() => {
            const map = fmPage.scenes.find((x) => x[0] === 'Map');
            return [fmPage.firstFrame, map ? map[1] : 0];
          })()`);
          frames.push(t[0]);
          maps.push(t[1]);
          await page.waitFor('navigator.serviceWorker.ready.then(r => !!r.active)', 60000);
          await sleep(1500);
          await browser.closePage(page);
        }
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.stop();
  }
  const ms = (v) => median(v).toFixed(0) + ' ms';
  console.log(`startup: navigation to the first frame: first visit ${ms(first)}, second visit ${ms(second)} ` +
      `(median of ${runs}; aims 2000 and 1000 ms)`);
  console.log(`startup: navigation to the map's first frame: first visit ${ms(firstMap)}, second visit ` +
      `${ms(secondMap)} (the loading screen's own timeline, 0.6 s of steps and a 0.5 s fade, comes first)`);
}

async function battle() {
  // A save at mission 12, the busiest, made by the bot on the web build itself.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fm-bench-'));
  const prefs = path.join(dir, 'prefs.json');
  execFileSync(process.execPath, [nodeGame, '--headless', '--autoplay', '--autoplay-until', '11', '--prefs', prefs],
      {stdio: 'ignore'});
  const save = fs.readFileSync(prefs, 'utf8');
  fs.rmSync(dir, {recursive: true, force: true});
  const server = await startServer();
  // The change from the map to the battle on a phone's screen, whose pictures have the most pixels.
  {
    const browser = await Browser.launch();
    try {
      const game = await Game.open(browser, phone, server.url);
      await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      await savedFiles(game.page, {'/libsdl/ForwardMarch/forward-march/prefs.json': save});
      await game.reload();
      await game.scene('Map', 60000, 'ScreenMap.StartLevel');
      await sleep(2500);
      await game.page.evaluate('fmPage.frames = []; true');
      await game.pressUntil('ScreenMap.StartLevel', (s) => s.scene === 'Stage_12');
      await game.until((s) => s.isPlay && s.timeScale === 1 && s.controls['BtnPause.Pause'], 30000);
      await sleep(1500);
      const change = (await game.page.evaluate('fmPage.frames')).map((f) => f[1]);
      console.log(`battle: on a phone (2340x1080), the change to the battle, ${change.length} frames: the longest ` +
          `took ${Math.max(...change).toFixed(1)} ms of work, ${change.filter((x) => x > 33).length} over 33 ms`);
    } finally {
      await browser.close();
    }
  }
  const bare = await startServer(__dirname);
  const browser = await Browser.launch({args: ['--disable-renderer-backgrounding', '--disable-background-timer-throttling']});
  try {
    const game = await Game.open(browser, desktop, server.url);
    await game.scene('Map', 60000, 'ScreenMap.StartLevel');
    await savedFiles(game.page, {'/libsdl/ForwardMarch/forward-march/prefs.json': save});
    await game.reload();
    const map = await game.scene('Map', 60000, 'ScreenMap.StartLevel');
    if (map.curLevel !== 12) throw new Error(`the save is at mission ${map.curLevel}, not 12`);
    await sleep(2500);
    await game.page.evaluate('fmPage.frames = []; true');
    await game.pressUntil('ScreenMap.StartLevel', (s) => s.scene === 'Stage_12');
    await game.until((s) => s.isPlay && s.timeScale === 1 && s.controls['BtnPause.Pause'], 30000);
    await sleep(1500);  // past the fade
    // The change of scene: its pictures made on the frame loop, a few milliseconds of each frame.
    const change = (await game.page.evaluate('fmPage.frames')).map((f) => f[1]);
    console.log(`battle: the change from the map to the battle, ${change.length} frames: the longest took ` +
        `${Math.max(...change).toFixed(1)} ms of work, ${change.filter((x) => x > 33).length} over 33 ms`);
    await game.page.evaluate('fmPage.frames = []; true');
    let most = [0, 0, 0, 0];
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      await sleep(500);
      const d = await game.page.evaluate('Array.from(HEAP32.subarray(Module._fm_web_draw_stats() >> 2, (Module._fm_web_draw_stats() >> 2) + 4))');
      if (d[2] > most[2]) most = d;
    }
    const frames = await game.page.evaluate('fmPage.frames');
    await browser.closePage(game.page);
    const quads = Math.max(1, Math.round(most[2] / 2));
    const page = await browser.newPage(desktop);
    await page.navigate(`${bare.url}bare.html?quads=${quads}&calls=${most[0]}&screens=${most[3] / 1000}`);
    await sleep(1000);
    await page.evaluate('bare.frames = []; true');
    await sleep(seconds * 1000);
    const floor = await page.evaluate('bare.frames');
    const gaps = (f) => f.slice(1).map((x, i) => x[0] - f[i][0]);
    const work = (f) => f.map((x) => x[1]);
    const g = gaps(frames), b = gaps(floor);
    const line = (name, v) => `${name} p50 ${percentile(v, 50).toFixed(1)} p99 ${percentile(v, 99).toFixed(1)} ms`;
    console.log(`battle: mission 12 at 1280x720, ${frames.length} frames; its busiest frame ${most[0]} calls, ` +
        `${most[1]} pieces, ${most[2]} triangles (${quads} quads) filling ${(most[3] / 1000).toFixed(1)} screens`);
    console.log(`battle: frame to frame: ${line('game', g)}; ${line('bare WebGL', b)}; ` +
        `p99 ratio ${(percentile(g, 99) / percentile(b, 99)).toFixed(2)} (aim: at most 1.5)`);
    console.log(`battle: work in each frame's callback: ${line('game', work(frames))}; ${line('bare WebGL', work(floor))}`);
  } finally {
    await browser.close();
    await server.stop();
    await bare.stop();
  }
}

function bot() {
  const time = (cmd, a) => {
    const start = process.hrtime.bigint();
    execFileSync(cmd, a, {stdio: 'ignore'});
    return Number(process.hrtime.bigint() - start) / 1e9;
  };
  const w = [], n = [];
  for (let run = 0; run < Math.min(runs, 3); ++run) {
    n.push(time(native, ['--headless', '--autoplay']));
    w.push(time(process.execPath, [nodeGame, '--headless', '--autoplay']));
  }
  const a = median(n), b = median(w);
  console.log(`bot: the whole campaign: desktop headless ${a.toFixed(2)} s, web build under node ${b.toFixed(2)} s ` +
      `(${(a / b).toFixed(2)} of the desktop's speed; aim: at least 0.5)`);
}

(async () => {
  if (all || wanted.includes('size')) await size();
  if (all || wanted.includes('startup')) await startup();
  if (all || wanted.includes('battle')) await battle();
  if (all || wanted.includes('bot')) bot();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
