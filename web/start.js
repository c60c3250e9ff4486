// SPDX-License-Identifier: MIT
//
// Starts the program on the page's canvas with Qt's loader, and has the service worker keep
// every file of the page, so that it opens again without a connection.
'use strict';

let qtLoader;

(function () {
    const canvas = document.getElementById('screen');
    const message = document.getElementById('message');

    function fail(text) {
        canvas.style.display = 'none';
        message.style.display = 'block';
        if (text)
            message.textContent = text;
    }

    if (typeof WebAssembly !== 'object') {
        fail();
        return;
    }
    qtLoader = QtLoader({
        canvasElements: [canvas],
        showLoader: function () { },
        showCanvas: function () {
            canvas.style.display = 'block';
            canvas.focus();
        },
        showError: function (errorText) { fail(errorText); },
        showExit: function () { fail('Halorin has ended. Reload the page to start it again.'); },
    });
    qtLoader.loadEmscriptenModule('Halorin');

    if ('serviceWorker' in navigator)
        navigator.serviceWorker.register('service-worker.js').catch(function () { });
})();
