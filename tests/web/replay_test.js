// The same game: recordings the desktop game made replay on the web build's headless back end (under
// node) to the same end, stateHash and all.
//   FM_NATIVE: the desktop binary (build/src/app/forward-march); FM_WEB_NODE: the web build for node.
'use strict';
const {describe, it} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.join(__dirname, '..', '..');
const native = path.resolve(process.env.FM_NATIVE || path.join(root, 'build', 'src', 'app', 'forward-march'));
const web = path.resolve(process.env.FM_WEB_NODE || path.join(root, 'build-web', 'game', 'dist', 'web', 'forward-march-node.js'));

function run(cmd, args, dir) {
  execFileSync(cmd, args, {cwd: dir, stdio: ['ignore', 'ignore', 'pipe'], maxBuffer: 64 << 20});
}
function end(file) {
  const s = JSON.parse(fs.readFileSync(file, 'utf8'));
  return {scene: s.scene, frame: s.frame, curLevel: s.curLevel, stateHash: s.stateHash};
}
function replayBoth(recording, dir) {
  run(native, ['--headless', '--script', recording, '--dump-state', 'native.json'], dir);
  run(process.execPath, [web, '--headless', '--script', recording, '--dump-state', 'web.json'], dir);
  return [end(path.join(dir, 'native.json')), end(path.join(dir, 'web.json'))];
}

describe('a desktop recording replayed on the web build', () => {
  it('a session in a window, every frame its own length, ends alike', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fm-replay-'));
    try {
      const [a, b] = replayBoth(path.join(__dirname, 'fixtures', 'window-recording.txt'), dir);
      assert.equal(a.scene, 'Stage_1', 'the recording reaches a battle');
      assert.deepEqual(b, a);
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });

  it('the bot through the first three missions, recorded now, ends where it ended', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'fm-replay-'));
    try {
      run(native, ['--headless', '--autoplay', '--autoplay-until', '2', '--seed', '5', '--record', 'bot.txt',
        '--dump-state', 'recorded.json'], dir);
      const recorded = end(path.join(dir, 'recorded.json'));
      assert.equal(recorded.curLevel, 3);
      const [a, b] = replayBoth('bot.txt', dir);
      assert.deepEqual(a, recorded);
      assert.deepEqual(b, recorded);
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });
});
