// The offline worker of the browser build (sw.js; scripts/web-site.mjs fills in the version and
// the files). On its first visit the page installs it; it keeps every file of this build in a
// cache of its own and answers the page from there, so the game starts without a network (the
// files fetched only when needed, the CJK fonts, are kept once they were fetched). A new
// build served is a new worker (its version is made from the files): the browser installs it
// beside the old one, it takes over at once and drops the old cache, and the page, told so, says
// that the new version plays from the next start (the running game keeps what it loaded).
'use strict';
var VERSION = {{VERSION}};
var FILES = {{FILES}};
var LATER = {{LATER}};
var CACHE = 'kavro-' + VERSION;

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('kavro-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// This build's files from the cache; anything else (or a cache that lost a file) from the network,
// and a file fetched only when needed is kept in the cache. (caches.match, and has() before a
// put: an old worker still answering must not make its dropped cache again.)
self.addEventListener('fetch', function (e) {
  var url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  var later = LATER.indexOf(url.pathname.split('/').pop()) >= 0;
  e.respondWith(caches.match(e.request, { cacheName: CACHE, ignoreSearch: true }).then(function (hit) {
    if (hit) return hit;
    return fetch(e.request).then(function (response) {
      if (!later || !response.ok) return response;
      var kept = response.clone();
      caches.has(CACHE).then(function (live) {
        if (live) return caches.open(CACHE).then(function (c) { return c.put(e.request, kept); });
      }).catch(function (err) { console.error('kavro worker: keeping ' + url.pathname + ': ' + err); });
      return response;
    });
  }));
});
