// The game in a page, as the browser tests and benchmarks drive it: a browser with the site served, the
// game's state (what --dump-state writes) read from the page, and taps on its controls with a finger or
// the mouse, as a player gives them.
'use strict';
const path = require('path');
const {Browser} = require('./cdp.js');
const {serve} = require('../../tools/web/serve.js');

const root = path.join(__dirname, '..', '..');
const site = process.env.FM_WEB_SITE || path.join(root, 'build-web', 'site');

const phone = {name: 'phone', width: 2340 / 3, height: 1080 / 3, scale: 3, touch: true};
const desktop = {name: 'desktop', width: 1280, height: 720, scale: 1, touch: false};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function startServer(folder = site) {
  const server = await serve(folder, 0);
  server.url = `http://127.0.0.1:${server.address().port}/`;
  // Connections a page keeps open would hold close() back; they go with it.
  server.sockets = new Set();
  server.on('connection', (s) => {
    server.sockets.add(s);
    s.on('close', () => server.sockets.delete(s));
  });
  server.stop = () => new Promise((resolve) => {
    server.close(resolve);
    for (const s of server.sockets) s.destroy();
  });
  return server;
}

class Game {
  constructor(browser, page, viewport) {
    this.browser = browser;
    this.page = page;
    this.viewport = viewport;
  }
  static async open(browser, viewport, url) {
    const page = await browser.newPage(viewport);
    const g = new Game(browser, page, viewport);
    if (url) await g.load(url);
    return g;
  }
  async load(url) {
    await this.page.navigate(url);
    await this.running();
  }
  async reload() {
    await this.page.reload();
    await this.running();
  }
  // The game has drawn its first frame.
  async running(ms = 60000) {
    await this.page.waitFor('(window.fmPage && (fmPage.firstFrame || fmPage.failed)) || false', ms,
        'the game\'s first frame');
    const failed = await this.page.evaluate('fmPage.failed');
    if (failed) throw new Error(`the page says: ${failed}\n${this.page.console.join('\n')}`);
  }
  async state() {
    return JSON.parse(await this.page.evaluate('UTF8ToString(Module._fm_web_state())'));
  }
  // Waits until `test(state)` holds; the state.
  async until(test, ms = 60000, what = 'the game') {
    const end = Date.now() + ms;
    for (;;) {
      const s = await this.state();
      if (test(s)) return s;
      if (Date.now() > end) {
        throw new Error(`waited ${ms} ms for ${what}; the game is in ${s.scene} at frame ${s.frame}` +
            `${s.shown ? ', shown: ' + JSON.stringify(s.shown) : ''}\n${this.page.console.slice(-20).join('\n')}`);
      }
      await sleep(100);
    }
  }
  // Its scene is `name`, in and shown (the black of the change gone: its controls listed).
  scene(name, ms = 60000, control) {
    return this.until((s) => s.scene === name && (!control || (s.controls && s.controls[control])), ms,
        `scene ${name}`);
  }
  // A control's centre in the page's own pixels (the game's are the device's).
  async where(name) {
    const s = await this.state();
    const at = s.controls && s.controls[name];
    if (!at) throw new Error(`no control ${name} is shown in ${s.scene}: ${Object.keys(s.controls || {})}`);
    return {x: at[0] / this.viewport.scale, y: at[1] / this.viewport.scale};
  }
  // A finger (or the mouse, on a desktop) down and up at a point of the page, two frames apart.
  async tap(x, y) {
    const p = this.page;
    if (this.viewport.touch) {
      await p.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
      await sleep(50);
      await p.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    } else {
      await p.send('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
      await p.send('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left', clickCount: 1});
      await sleep(50);
      await p.send('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left', clickCount: 1});
    }
  }
  async press(control) {
    const {x, y} = await this.where(control);
    await this.tap(x, y);
  }
  // Presses `control` until `test(state)` holds: a press under the black of a scene change is not taken.
  async pressUntil(control, test, ms = 30000) {
    const end = Date.now() + ms;
    for (;;) {
      await this.press(control);
      try {
        return await this.until(test, 1500, `what ${control} does`);
      } catch (e) {
        if (Date.now() > end) throw e;
      }
    }
  }
  async screenshot() {
    return this.page.screenshot();
  }
  // Switches to another tab and back: the game's page is hidden meanwhile, as on a locked phone.
  async hideFor(ms, during) {
    const other = await this.browser.newPage();
    await this.browser.send('Target.activateTarget', {targetId: other.targetId});
    await this.page.waitFor('document.visibilityState === "hidden"', 5000);
    await sleep(ms);
    const result = during ? await during() : undefined;
    await this.browser.send('Target.activateTarget', {targetId: this.page.targetId});
    await this.browser.closePage(other);
    await this.page.waitFor('document.visibilityState === "visible"', 5000);
    return result;
  }
}

// Share of the pixels in a rectangle (page pixels) within `tolerance` of `rgb` on every channel.
function share(img, rect, rgb, tolerance = 40, scale = 1) {
  let hit = 0, all = 0;
  const x0 = Math.round(rect.x * scale), y0 = Math.round(rect.y * scale);
  const x1 = Math.round((rect.x + rect.w) * scale), y1 = Math.round((rect.y + rect.h) * scale);
  for (let y = y0; y < y1; y += 2)
    for (let x = x0; x < x1; x += 2) {
      const o = (y * img.width + x) * 4;
      ++all;
      if (Math.abs(img.rgba[o] - rgb[0]) <= tolerance && Math.abs(img.rgba[o + 1] - rgb[1]) <= tolerance &&
          Math.abs(img.rgba[o + 2] - rgb[2]) <= tolerance)
        ++hit;
    }
  return all ? hit / all : 0;
}

// Every key of the saves folder in the page's IndexedDB (the game's mount), path to text; `write` puts
// texts in place of some first.
async function savedFiles(page, write = {}) {
  return page.evaluate(`new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl/ForwardMarch');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const write = ${JSON.stringify(write)};
      for (const [key, text] of Object.entries(write)) {
        const get = store.get(key);
        get.onsuccess = () => {
          const entry = get.result || {timestamp: new Date(), mode: 33206};
          entry.contents = new TextEncoder().encode(text);
          entry.timestamp = new Date();
          store.put(entry, key);
        };
      }
      const out = {};
      tx.oncomplete = () => {
        const read = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
        read.onsuccess = () => {
          const c = read.result;
          if (!c) { db.close(); resolve(out); return; }
          if (c.value.contents) out[c.key] = new TextDecoder().decode(c.value.contents);
          c.continue();
        };
      };
      tx.onerror = () => reject(tx.error);
    };
  })`);
}

module.exports = {Browser, Game, phone, desktop, site, startServer, share, savedFiles, sleep};
