// The page's service worker: after one visit the game starts and plays with the network gone.
//
// scripts/web (web/package_site.py) writes the build's version and files below. Each build's code and
// content have names of their own (snipstitch-VERSION.js, .wasm, .data), so a page of one build can only
// ever load that build's files, and a build is cached whole, in a cache of its own ("snipstitch-VERSION"),
// before it takes over; then the caches of older builds are deleted.
//   - The page itself (a navigation) comes from the network when there is one, so a new build is picked up
//     on the next visit, and from the cache when there is none (whatever the address's query).
//   - Everything else of the build comes from its cache, and from the network only if it is not there.
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'snipstitch-' + kVersion;
const kPage = 'index.html';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Straight from the network, past the browser's HTTP cache, so no file of another build slips in.
    await cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('snipstitch-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith((async () => {
      try {
        return await fetch(request);
      } catch (offline) {
        const page = await caches.match(kPage, { cacheName: kCache, ignoreSearch: true });
        if (page) return page;
        throw offline;
      }
    })());
    return;
  }
  event.respondWith((async () => {
    const cached = await caches.match(request, { cacheName: kCache, ignoreSearch: true });
    return cached || fetch(request);
  })());
});
