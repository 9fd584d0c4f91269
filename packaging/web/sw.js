// Keeps every file of the game in the cache, so it plays offline once it has been loaded.
const CACHE = 'fivedoors-@VERSION@';
const FILES = [
@FILES@];

self.addEventListener('install', (e) => {
    e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
    e.waitUntil(caches.keys()
                    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
                    .then(() => self.clients.claim()));
});

// Cache first: the files of one version never change; anything else goes to the network.
self.addEventListener('fetch', (e) => {
    if (e.request.method !== 'GET') return;
    const url = new URL(e.request.url);
    if (url.origin !== self.location.origin) return;
    e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, {ignoreSearch: true})
                                                  .then((hit) => hit || fetch(e.request))));
});
