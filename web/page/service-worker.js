// Keeps the site for playing offline. The page, once every file of its
// build has arrived, registers this worker and hands it the bytes it holds;
// the worker stores them with the rest of the build (the page, its scripts,
// the icons) in a cache of the build's own, and from then on answers the
// site's requests from it:
//  - the page itself (a navigation) from the network first, so a new build
//    is taken on the next visit, and from the cache when the network fails;
//  - every other file (content-hashed names: one name, one content) from
//    any of its caches first, else from the network; byte ranges are cut
//    from the cached file.
// A build's files are only ever served together: the page of one build
// names only that build's files, and an older build's cache goes only once
// a newer one is whole. make-site.js writes the build's name and files below.
'use strict';

/* murkwen:build */

// Named by the worker's scope as well as the build: two sites below one
// origin (two sub-paths) each keep their own copy, and each removes only its
// own older builds.
const prefix = `murkwen ${self.registration.scope} `;
const cacheName = prefix + build;
const wholeMark = '.murkwen-whole';  // stored last: the cache holds the whole build

const inScope = (url) => url.startsWith(self.registration.scope);
const scoped = (name) => new URL(name, self.registration.scope).href;

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The bytes the page held, by file name in the site, and the rest fetched.
async function keep(held) {
  const cache = await caches.open(cacheName);
  for (const name of files) {
    const url = scoped(name === 'index.html' ? '' : name);
    if (await cache.match(url)) continue;
    let response;
    if (held[name]) {
      response = new Response(held[name]);
    } else {
      response = await fetch(scoped(name), { cache: name === 'index.html' ? 'no-cache' : 'force-cache' });
      if (!response.ok) return false;
      // The page on the server may already be a newer build's: never mixed in.
      if (name === 'index.html' && !(await response.clone().text()).includes(`data-build="${build}"`)) return false;
    }
    await cache.put(url, response);
  }
  await cache.put(scoped(wholeMark), new Response(build));
  for (const key of await caches.keys())
    if (key.startsWith(prefix) && key !== cacheName) await caches.delete(key);
  return true;
}

self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'keep') return;
  // Another build's page: its bytes never go into this build's cache.
  if (event.data.build !== build) {
    if (event.source) event.source.postMessage({ type: 'kept', whole: false, build });
    return;
  }
  event.waitUntil(keep(event.data.files).catch(() => false).then((whole) => {
    if (event.source) event.source.postMessage({ type: 'kept', whole, build });
  }));
});

// The page of the newest whole build kept: this one's, else an older one's.
async function keptPage() {
  const names = [cacheName, ...(await caches.keys()).filter((k) => k.startsWith(prefix) && k !== cacheName)];
  for (const name of names) {
    const cache = await caches.open(name);
    if (await cache.match(scoped(wholeMark))) {
      const page = await cache.match(scoped(''));
      if (page) return page;
    }
  }
  return null;
}

// The stored file, or the part of it a Range header asks for.
async function fromCache(request) {
  const stored = await caches.match(request.url, { ignoreSearch: true });
  if (!stored) return null;
  const range = /^bytes=(\d+)-(\d*)$/.exec(request.headers.get('Range') || '');
  if (!range) return stored;
  const whole = await stored.arrayBuffer();
  const from = Number(range[1]);
  const to = Math.min(range[2] ? Number(range[2]) + 1 : whole.byteLength, whole.byteLength);
  if (from >= whole.byteLength || to <= from)
    return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${whole.byteLength}` } });
  return new Response(whole.slice(from, to), {
    status: 206,
    headers: { 'Content-Range': `bytes ${from}-${to - 1}/${whole.byteLength}`, 'Content-Length': String(to - from) },
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !inScope(request.url)) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(async (error) => (await keptPage()) || Promise.reject(error)));
    return;
  }
  event.respondWith(fromCache(request).then((stored) => stored || fetch(request)));
});
