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
    // Tab moves the focus between the program's fields and never out of its canvas. Qt claims a
    // key for itself as its handler returns; a handler that waits for a message box returns to
    // the browser first, which would then take the focus to the page, where no key reaches the
    // program any more.
    canvas.addEventListener('keydown', function (event) {
        if (event.key === 'Tab')
            event.preventDefault();
    });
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
