// SPDX-License-Identifier: MIT
//
// Keeps every file of the page, so that it opens with no connection. The list and the cache's
// name, which changes with any file's content, are written in when the page is installed
// (app/web/program.cmake); a new version fills a new cache and drops the old ones.
'use strict';

const cacheName = 'halorin-@HALORIN_WEB_HASH@';
const files = [@HALORIN_WEB_FILES@];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name !== cacheName)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The page's own files from the cache, anything else from the network as usual.
self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET')
        return;
    event.respondWith(caches.open(cacheName)
        .then((cache) => cache.match(event.request, { ignoreSearch: true }))
        .then((cached) => cached || fetch(event.request)));
});
