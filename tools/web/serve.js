#!/usr/bin/env node
// A plain static server for the web build's folder, on 127.0.0.1 only: what any static host does and no
// more (no special headers). Files go out gzipped when the browser takes that, with an ETag so a browser
// that has one is answered "not modified".
//   node tools/web/serve.js FOLDER [PORT]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const kinds = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.ico': 'image/x-icon', '.txt': 'text/plain; charset=utf-8',
};

function serve(root, port, host = '127.0.0.1') {
  root = fs.realpathSync(root);
  const zipped = new Map();  // file -> {mtime, body}: each file is compressed once
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    // Only files inside the folder: the name is resolved and must stay under it (no "..", no links out).
    let file;
    try {
      file = fs.realpathSync(path.join(root, path.normalize(name)));
    } catch {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    const stat = fs.statSync(file);
    if (!stat.isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    const tag = '"' + stat.size.toString(16) + '-' + Math.floor(stat.mtimeMs).toString(16) + '"';
    const headers = {
      'Content-Type': kinds[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache', ETag: tag, Vary: 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers).end();
      return;
    }
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let z = zipped.get(file);
      if (!z || z.tag !== tag) zipped.set(file, z = {tag, body: zlib.gzipSync(body, {level: 9})});
      body = z.body;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const [folder, port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node tools/web/serve.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port)).then(
      (s) => console.log(`serving ${folder} on http://127.0.0.1:${s.address().port}/`),
      (e) => { console.error(`serve: ${e.message}`); process.exit(1); });
}
