// Keeps the page's files for play without a network: all of them are stored when the page is
// first visited, under a name that changes with every build, and served from there first. A new
// build's worker stores its own files and drops the old ones; a page already open keeps running
// on what it loaded.
'use strict';

const CACHE = 'velmaro-@BUILD_ID@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE)
                        .then((cache) => cache.addAll(FILES))
                        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
                        .then((names) => Promise.all(names
                                 .filter((name) => name.startsWith('velmaro-') && name !== CACHE)
                                 .map((name) => caches.delete(name))))
                        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(caches.open(CACHE)
                          .then((cache) => cache.match(request, {ignoreSearch: true}))
                          .then((stored) => stored || fetch(request)));
});
