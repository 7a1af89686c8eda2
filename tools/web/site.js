#!/usr/bin/env node
// Lays out the web build's site: the page, the game (.js, .wasm, .data), the manifest, the icons, and the
// service worker with every file's content hash, so that a new build is a new cache, taken whole.
//   node tools/web/site.js GAME_DIR ICON_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const [gameDir, iconDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node tools/web/site.js GAME_DIR ICON_DIR OUT_DIR');
  process.exit(2);
}
const page = path.join(__dirname, '..', '..', 'dist', 'web');

// Written beside the old site and swapped in at the end: a server never sends half of a build.
const work = outDir + '.part';
fs.rmSync(work, {recursive: true, force: true});
fs.mkdirSync(path.join(work, 'icons'), {recursive: true});
const copy = (from, to) => fs.copyFileSync(from, path.join(work, to));
for (const f of ['forward-march.js', 'forward-march.wasm', 'forward-march.data']) copy(path.join(gameDir, f), f);
for (const f of ['index.html', 'page.js', 'manifest.webmanifest']) copy(path.join(page, f), f);
// The desktop icons: the emblem as drawn for the launcher, and its SVG.
for (const size of [64, 128, 256, 512]) copy(path.join(iconDir, `${size}.png`), `icons/${size}.png`);
copy(path.join(page, '..', '..', 'assets', 'art', 'Loader', 'Emblem.svg'), 'icons/emblem.svg');

const files = [];
(function walk(dir) {
  for (const e of fs.readdirSync(path.join(work, dir), {withFileTypes: true}).sort((a, b) => a.name < b.name ? -1 : 1)) {
    const rel = dir ? `${dir}/${e.name}` : e.name;
    if (e.isDirectory()) walk(rel);
    else files.push(rel);
  }
})('');
const hashes = {};
for (const f of files) hashes[f] = crypto.createHash('sha256').update(fs.readFileSync(path.join(work, f))).digest('hex');
const version = crypto.createHash('sha256').update(JSON.stringify(hashes)).digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(page, 'sw.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("{/* @FILES@ */}", JSON.stringify(hashes, null, 2));
fs.writeFileSync(path.join(work, 'sw.js'), worker);
fs.writeFileSync(path.join(work, 'version.txt'), version + '\n');

fs.rmSync(outDir, {recursive: true, force: true});
fs.renameSync(work, outDir);
let bytes = 0;
for (const f of [...files, 'sw.js']) bytes += fs.statSync(path.join(outDir, f)).size;
console.log(`site ${version}: ${files.length + 1} files, ${(bytes / 1e6).toFixed(1)} MB before compression`);
