// SPDX-License-Identifier: MIT
//
// Starts the program on the page's canvas, and has the service worker keep every file of the
// page, so that it opens again without a connection.
//
// Not Qt's qtloader.js, which fetched the module late and evaluated Halorin.js from a string:
// here the module downloads and compiles (from the head's preload) while Halorin.js loads as a
// script, which the browser keeps compiled for the next visit.
'use strict';

// The program's emscripten module, for the scripts that read its windows (Module.halorinWindows).
const halorin = { module: null };

(function () {
    const canvas = document.getElementById('screen');
    const message = document.getElementById('message');

    function fail(text) {
        canvas.style.display = 'none';
        message.style.display = 'block';
        if (text)
            message.textContent = text;
    }

    function webGLSupported() {
        try {
            return !!(window.WebGLRenderingContext
                && document.createElement('canvas').getContext('webgl'));
        } catch (error) {
            return false;
        }
    }

    if (typeof WebAssembly !== 'object' || !webGLSupported()) {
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

    // The same request as the head's preload (its crossorigin), which hands its response over.
    const compiled = fetch('Halorin.wasm').then(function (response) {
        if (!response.ok)
            throw new Error(response.status + ' ' + response.statusText + ' ' + response.url);
        // A server that sends the module under another type gets it compiled once it is all in.
        const type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
        if (WebAssembly.compileStreaming && type === 'application/wasm')
            return WebAssembly.compileStreaming(response);
        return response.arrayBuffer().then(WebAssembly.compile);
    });
    compiled.catch(function (error) { fail(String(error)); });

    const ended = 'Halorin has ended. Reload the page to start it again.';
    const module = {
        instantiateWasm: function (imports, done) {
            compiled.then(function (wasm) {
                return WebAssembly.instantiate(wasm, imports).then(function (instance) {
                    return { wasm: wasm, instance: instance };
                });
            }).then(function (made) {
                // main() runs in here; what ends it says so through onAbort and quit.
                done(made.instance, made.wasm);
            }, function (error) { fail(String(error)); });
            return {};
        },
        preRun: [function () {
            // What Qt's platform reads for its screens.
            module.qtContainerElements = [canvas];
            canvas.focus();
        }],
        onAbort: function () { fail(ended); },
        // Qt's main() returns while the program goes on; an exit with an error ends it.
        quit: function (code) {
            if (code !== 0)
                fail(ended);
        },
    };
    halorin.module = module;

    const script = document.createElement('script');
    script.src = 'Halorin.js';
    script.onload = function () {
        // An abort has ended the program, and said so, before it rejects this.
        createQtAppInstance(module).catch(function () { });
    };
    script.onerror = function () { fail('Halorin.js could not be loaded.'); };
    document.body.appendChild(script);

    if ('serviceWorker' in navigator)
        navigator.serviceWorker.register('service-worker.js').catch(function () { });
})();
