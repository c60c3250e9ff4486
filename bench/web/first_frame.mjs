// SPDX-License-Identifier: MIT
//
// Time from navigation to the information window's first frame, in Debian's Chromium, headless:
// each run in a fresh browser (nothing cached, no service worker), then once more in the same
// browser with the service worker's copy. The moment counted is the first animation frame after
// the program has painted the window (window_texts.cpp writes its texts after a paint).
//   node first_frame.mjs --page DIR --modules DIR [--runs N] [--chromium PATH]
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { serveFolder } from '../../tests/web/serve.mjs';

const { values: options } = parseArgs({
    options: {
        page: { type: 'string' },
        modules: { type: 'string' },
        runs: { type: 'string', default: '9' },
        chromium: { type: 'string', default: '/usr/bin/chromium' },
    },
});
const puppeteer = createRequire(join(options.modules, 'x.js'))('puppeteer-core');

async function firstFrame(page) {
    await page.waitForFunction(() => {
        const text = typeof qtLoader !== 'undefined' && qtLoader.module()
            && qtLoader.module().halorinWindows;
        return text && text.includes('TfrmSplashScreen');
    }, { polling: 'raf', timeout: 60000 });
    return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(
        performance.now()))));
}

function summary(name, times) {
    const sorted = [...times].sort((a, b) => a - b);
    const median = sorted[Math.floor(sorted.length / 2)];
    console.log(`${name}: median ${median.toFixed(0)} ms, min ${sorted[0].toFixed(0)}, `
        + `max ${sorted[sorted.length - 1].toFixed(0)} (${times.length} runs)`);
}

const { server, url, requests } = await serveFolder(options.page);
const cold = [];
const cached = [];
let transferred = 0;
for (let run = 0; run < Number(options.runs); ++run) {
    const browser = await puppeteer.launch({
        executablePath: options.chromium, headless: true,
        args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 560 });
    let bytes = 0;
    page.on('response', (response) => {
        const length = Number(response.headers()['content-length'] ?? 0);
        if (!response.fromServiceWorker() && !response.fromCache())
            bytes += length;
    });
    await page.goto(url);
    cold.push(await firstFrame(page));
    transferred = bytes;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    cached.push(await firstFrame(page));
    await browser.close();
}
server.close();
console.log(`transferred on a first visit (compressed where the server has a .br or .gz copy): ${transferred} bytes`);
summary('first visit', cold);
summary('again, from the service worker', cached);
