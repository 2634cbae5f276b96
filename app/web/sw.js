// Keeps the game's files so that it starts without a network once it has been loaded. The
// cache is named after this build (the build writes its files' hash in below); a new build's
// worker fills its own cache and drops the old ones once it takes over.
const CACHE = "dashpile-@BUILD_HASH@";
const FILES = [
  "./", "index.html", "dashpile.js", "dashpile.wasm", "dashpile.data",
  "manifest.webmanifest", "icon-192.png", "icon-512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The game's own files come from the cache; a query string (the game's options) does not
// make another file of the page.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, {ignoreSearch: true}))
      .then((hit) => hit || fetch(event.request)));
});
