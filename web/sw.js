// The page's service worker: every file of the page in one cache named by the build, so that
// after the first visit the game starts without a network. The build writes the name and the
// list (ServiceWorker.cmake); a new build installs a new cache whole and drops the old ones,
// so files of two builds are never mixed.
const cacheName = "@TG_CACHE_NAME@";
const cachePrefix = "tessel-grove-";
const pageFiles = [
@TG_PAGE_FILES@];

self.addEventListener("install", (event) => {
  // "reload": from the server, never from the browser's HTTP cache, which may hold older files.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(pageFiles.map((file) => new Request(file, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The walkthrough pages show pictures of the package (<img src="../../NAME">): they are cut
// out of the cached assets.data by the table its loader holds, rather than downloaded twice.
const scope = new URL("./", self.location).pathname;
let packageTable = null;
function packagedFile(name) {
  if (!packageTable) {
    packageTable = caches.open(cacheName).then((cache) => cache.match("./assets.data.js")).then((response) => response ? response.text() : "")
      .then((loader) => {
        const table = new Map();
        for (const entry of loader.matchAll(/"filename": "\/assets\/([^"]+)", "start": (\d+), "end": (\d+)/g))
          table.set(entry[1], { start: Number(entry[2]), end: Number(entry[3]) });
        return table;
      });
  }
  return packageTable.then((table) => {
    const place = table.get(name);
    if (!place) return null;
    return caches.open(cacheName).then((cache) => cache.match("./assets.data")).then((response) => response ? response.blob() : null)
      .then((data) => {
        if (!data) return null;
        const type = name.endsWith(".jpg") ? "image/jpeg" : name.endsWith(".png") ? "image/png" : "application/octet-stream";
        return new Response(data.slice(place.start, place.end, type), { headers: { "Content-Type": type } });
      });
  });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin || !url.pathname.startsWith(scope)) return;
  let path = url.pathname.slice(scope.length);
  if (path === "" || path.endsWith("/")) path += "index.html";
  event.respondWith(caches.open(cacheName)
    // ?lang=ja and the like choose inside the page: the cached file is the same.
    .then((cache) => cache.match("./" + path, { ignoreSearch: true }))
    .then((cached) => cached || (!path.includes("/") && /\.(jpg|png)$/.test(path) ? packagedFile(path) : null))
    .then((found) => found || fetch(request)));
});
