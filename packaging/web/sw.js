// Keeps every file of the game in the cache, each under the hash of its content, so the game
// plays offline once loaded and a new release downloads only the files that changed.
const CACHE = 'fivedoors';
// Each file, relative to this worker, and the first 16 hex digits of its SHA-256.
const FILES = {
@FILES@};

const here = new URL('./', self.location);
const keyOf = (path) => new URL(path + '?sha256=' + FILES[path], here).href;

const hex = (buf) => Array.from(new Uint8Array(buf), (b) => b.toString(16).padStart(2, '0')).join('');

// A file is kept only when it is the one the manifest names: a server half way through an
// update must not leave a mixed copy cached for good (the install fails, the old version stays).
async function fetchInto(cache, path) {
    const r = await fetch(new URL(path, here), {cache: 'no-cache'});
    if (!r.ok) throw new Error(path + ': ' + r.status);
    const sum = hex(await crypto.subtle.digest('SHA-256', await r.clone().arrayBuffer())).slice(0, 16);
    if (sum !== FILES[path]) throw new Error(path + ' is not the file of this version');
    await cache.put(keyOf(path), r);
}

// Files whose hash is already cached are kept as they are.
self.addEventListener('install', (e) => {
    e.waitUntil(caches.open(CACHE)
                    .then((c) => Promise.all(Object.keys(FILES).map(
                              (path) => c.match(keyOf(path)).then((hit) => hit || fetchInto(c, path)))))
                    .then(() => self.skipWaiting()));
});

// What no file of this version names goes, and so do the caches of older workers.
self.addEventListener('activate', (e) => {
    const wanted = new Set(Object.keys(FILES).map(keyOf));
    e.waitUntil(caches.keys()
                    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
                    .then(() => caches.open(CACHE))
                    .then((c) => c.keys().then((reqs) => Promise.all(
                              reqs.filter((r) => !wanted.has(r.url)).map((r) => c.delete(r)))))
                    .then(() => self.clients.claim()));
});

// Cache first for the files of this version (the page's own address is index.html, whatever
// its query); anything else goes to the network.
self.addEventListener('fetch', (e) => {
    if (e.request.method !== 'GET') return;
    const url = new URL(e.request.url);
    if (url.origin !== self.location.origin || !url.pathname.startsWith(here.pathname)) return;
    const path = url.pathname.slice(here.pathname.length) || 'index.html';
    if (!(path in FILES)) return;
    e.respondWith(caches.open(CACHE)
                      .then((c) => c.match(keyOf(path)))
                      .then((hit) => hit || fetch(e.request)));
});
