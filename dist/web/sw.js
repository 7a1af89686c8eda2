// The game's service worker: at the first visit it keeps every file of the site in a cache of this
// build's own, checked against the hashes the build wrote below, and serves them from there, so later
// visits load with the network gone. A new build is a new worker and a new cache, filled whole before it
// takes over; the old cache goes only then. Pages are never served a mix of two builds.
'use strict';
const VERSION = '@VERSION@';
const FILES = {/* @FILES@ */};
const CACHE = 'forward-march-' + VERSION;
const PREFIX = 'forward-march-';

async function sha256(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fill() {
  const cache = await caches.open(CACHE);
  await Promise.all(Object.entries(FILES).map(async ([file, hash]) => {
    const url = new URL(file, self.registration.scope).href;
    // Asked of the server again (not taken from the browser's HTTP cache unchecked), and refused unless
    // it is the very file this build made: a host half-way through an upload fails the install, which is
    // tried again at a later visit.
    const response = await fetch(new Request(url, {cache: 'no-cache'}));
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    const body = await response.clone().arrayBuffer();
    if (await sha256(body) !== hash) throw new Error(`${file} is not the file of build ${VERSION}`);
    await cache.put(url, response);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// A page that finds this worker waiting asks it to take over before it loads the game.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const scope = self.registration.scope;
  if (!request.url.startsWith(scope)) return;
  let file = request.url.slice(scope.length).split(/[?#]/)[0];
  if (file === '') file = 'index.html';
  if (!(file in FILES)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(new URL(file, scope).href);
    return hit || fetch(request);
  })());
});
