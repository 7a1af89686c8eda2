// A small client of the Chromium DevTools protocol over a pipe (--remote-debugging-pipe): starts Debian's
// chromium headless (found on PATH, or in FM_CHROMIUM), opens pages, sends commands, waits for events.
// Nothing is downloaded; node's own modules only.
'use strict';
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

function findChromium() {
  if (process.env.FM_CHROMIUM) return process.env.FM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or name one in FM_CHROMIUM)');
}

class Session {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.listeners = new Map();
  }
  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }
  on(method, fn) {
    if (!this.listeners.has(method)) this.listeners.set(method, []);
    this.listeners.get(method).push(fn);
  }
  emit(method, params) { for (const fn of this.listeners.get(method) || []) fn(params); }
  // The next event of that kind (that `test` accepts), or an error after `ms`.
  once(method, ms = 30000, test = () => true) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} in ${ms} ms`)), ms);
      const fn = (p) => {
        if (!test(p)) return;
        clearTimeout(timer);
        const list = this.listeners.get(method);
        list.splice(list.indexOf(fn), 1);
        resolve(p);
      };
      this.on(method, fn);
    });
  }
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`in the page: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }
  // Waits until `expression` is truthy in the page; its value.
  async waitFor(expression, ms = 60000, what = expression) {
    const until = Date.now() + ms;
    for (;;) {
      let v;
      try {
        v = await this.evaluate(expression);
      } catch (e) {
        if (!/Execution context was destroyed|Cannot find context|Inspected target navigated/.test(e.message)) throw e;
      }
      if (v) return v;
      if (Date.now() > until) throw new Error(`waited ${ms} ms for ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  async navigate(url, ms = 60000) {
    const loaded = this.once('Page.loadEventFired', ms);
    const r = await this.send('Page.navigate', {url});
    if (r.errorText) throw new Error(`navigating to ${url}: ${r.errorText}`);
    await loaded;
  }
  async reload(ms = 60000) {
    const loaded = this.once('Page.loadEventFired', ms);
    await this.send('Page.reload', {ignoreCache: false});
    await loaded;
  }
  // A PNG of the page as {width, height, rgba}.
  async screenshot() {
    const r = await this.send('Page.captureScreenshot', {format: 'png'});
    return decodePng(Buffer.from(r.data, 'base64'));
  }
  async savePng(file) {
    const r = await this.send('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(file, Buffer.from(r.data, 'base64'));
  }
}

class Browser {
  static async launch({args = [], dataDir} = {}) {
    const b = new Browser();
    b.dataDir = dataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'fm-chromium-'));
    b.ownDataDir = !dataDir;
    const flags = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${b.dataDir}`,
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-extensions',
      '--disable-features=Translate,MediaRouter,OptimizationHints', '--mute-audio',
      '--autoplay-policy=document-user-activation-required', '--password-store=basic', ...args];
    // Chromium will not start as root without it; users' own runs keep its sandbox.
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    b.proc = spawn(findChromium(), flags, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    b.stderr = '';
    b.proc.stderr.on('data', (d) => { b.stderr = (b.stderr + d).slice(-20000); });
    b.out = b.proc.stdio[3];
    b.in = b.proc.stdio[4];
    b.next = 1;
    b.pending = new Map();
    b.sessions = new Map();
    let buffer = Buffer.alloc(0);
    b.in.on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0;) {
        const msg = JSON.parse(buffer.slice(0, end).toString('utf8'));
        buffer = buffer.slice(end + 1);
        b.dispatch(msg);
      }
    });
    b.exited = new Promise((resolve) => b.proc.on('exit', resolve));
    b.proc.on('exit', () => {
      for (const [, p] of b.pending) p.reject(new Error('chromium exited: ' + b.stderr.slice(-2000)));
      b.pending.clear();
    });
    await b.send('Target.setDiscoverTargets', {discover: true});
    return b;
  }
  dispatch(msg) {
    if (msg.id) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
      else p.resolve(msg.result);
      return;
    }
    const s = msg.sessionId ? this.sessions.get(msg.sessionId) : null;
    if (s) s.emit(msg.method, msg.params);
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    const msg = {id, method, params};
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.out.write(JSON.stringify(msg) + '\0');
    });
  }
  // A new page (tab) with the page, runtime and network domains on; `viewport` as
  // {width, height, scale, touch} emulates a phone or a desktop.
  async newPage(viewport) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const s = new Session(this, sessionId);
    s.targetId = targetId;
    this.sessions.set(sessionId, s);
    s.console = [];
    s.on('Runtime.consoleAPICalled', (p) => s.console.push(p.args.map((a) => a.value ?? a.description).join(' ')));
    s.on('Runtime.exceptionThrown', (p) => s.console.push('exception: ' + p.exceptionDetails.text +
        ' ' + ((p.exceptionDetails.exception || {}).description || '')));
    await s.send('Page.enable');
    await s.send('Runtime.enable');
    if (viewport) {
      await s.send('Emulation.setDeviceMetricsOverride', {
        width: viewport.width, height: viewport.height, deviceScaleFactor: viewport.scale || 1,
        mobile: !!viewport.touch, screenOrientation: viewport.width > viewport.height ?
          {type: 'landscapePrimary', angle: 90} : {type: 'portraitPrimary', angle: 0}});
      await s.send('Emulation.setTouchEmulationEnabled', {enabled: !!viewport.touch, maxTouchPoints: 5});
      if (viewport.touch) await s.send('Emulation.setEmitTouchEventsForMouse', {enabled: false});
    }
    return s;
  }
  async closePage(s) {
    await this.send('Target.closeTarget', {targetId: s.targetId});
    this.sessions.delete(s.sessionId);
  }
  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch {}
    const killed = setTimeout(() => this.proc.kill('SIGKILL'), 3000);
    await this.exited;
    clearTimeout(killed);
    if (this.ownDataDir) fs.rmSync(this.dataDir, {recursive: true, force: true});
  }
}

// PNG to RGBA: 8-bit RGB or RGBA, not interlaced (what Chromium's screenshots are).
function decodePng(png) {
  let pos = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos);
    const kind = png.toString('ascii', pos + 4, pos + 8);
    const body = png.slice(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit PNGs without interlace');
      type = body[9];
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    pos += 12 + len;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!channels) throw new Error(`PNG colour type ${type}`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const line = Buffer.alloc(stride), prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    raw.copy(line, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    line.copy(prev);
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      out[o] = line[x * channels];
      out[o + 1] = line[x * channels + 1];
      out[o + 2] = line[x * channels + 2];
      out[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
  }
  return {width, height, rgba: out};
}

module.exports = {Browser, Session, decodePng, findChromium};
