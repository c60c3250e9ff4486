// SPDX-License-Identifier: MIT
//
// Time from navigation to the information window's first frame, in Debian's Chromium, headless:
// each run in a fresh browser (nothing cached, no service worker), then once more in the same
// browser with the service worker's copy; first on this machine as it is, then on an emulated
// slow line (10 Mbit/s, 40 ms per request, the page's processor four times slower). The moment
// counted is the first animation frame after the program has painted the window
// (window_texts.cpp writes its texts after a paint). With each first frame, where its time went:
// when the module's request went out and its last byte came in (the page's resource timing),
// when it was compiled and when instantiated (WebAssembly's calls, wrapped before the page runs).
//   node first_frame.mjs --page DIR --modules DIR [--runs N] [--chromium PATH]
//
// The line is shaped in the bench's server, one queue for every response: DevTools' network
// throttling applies to one target, and would let the service worker's own fetches through at
// full speed beside the page's.
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { serveFolder } from '../../tests/web/serve.mjs';

const { values: options } = parseArgs({
    options: {
        page: { type: 'string' },
        modules: { type: 'string' },
        runs: { type: 'string', default: '5' },
        chromium: { type: 'string', default: '/usr/bin/chromium' },
    },
});
const puppeteer = createRequire(join(options.modules, 'x.js'))('puppeteer-core');

const conditions = [
    { name: 'this machine', line: null, cpuSlowdown: 1 },
    {
        name: '10 Mbit/s, 40 ms, processor x4',
        line: { bitsPerSecond: 10e6, latencyMs: 40 },
        cpuSlowdown: 4,
    },
];

// Runs in the page before its own scripts.
function recordModuleSteps() {
    self.benchSteps = {};
    for (const [call, step] of [['compileStreaming', 'compiled'], ['compile', 'compiled'],
        ['instantiate', 'instantiated']]) {
        const original = WebAssembly[call];
        WebAssembly[call] = function (...args) {
            return original.apply(this, args).then((result) => {
                self.benchSteps[step] = performance.now();
                return result;
            });
        };
    }
}

async function firstFrame(page) {
    await page.waitForFunction(() => {
        const text = typeof halorin !== 'undefined' && halorin.module
            && halorin.module.halorinWindows;
        return text && text.includes('TfrmSplashScreen');
    }, { polling: 'raf', timeout: 120000 });
    return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
        const module = performance.getEntriesByType('resource')
            .find((entry) => entry.name.endsWith('/Halorin.wasm'));
        resolve({
            requested: module?.startTime, arrived: module?.responseEnd, ...self.benchSteps,
            frame: performance.now(),
        });
    })));
}

const steps = ['requested', 'arrived', 'compiled', 'instantiated', 'frame'];

// The medians of each step, in ms from navigation, and the range of the first frame.
function report(name, runs) {
    const frames = runs.map((run) => run.frame);
    const medians = steps.map((step) => {
        const values = runs.map((run) => run[step]).filter((value) => value !== undefined);
        return values.length ? `${step} ${median(values).toFixed(0)}` : null;
    }).filter(Boolean).join(', ');
    console.log(`  ${name}: first frame median ${median(frames).toFixed(0)} ms `
        + `(${Math.min(...frames).toFixed(0)} to ${Math.max(...frames).toFixed(0)}); `
        + `medians: ${medians}`);
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

for (const condition of conditions) {
    const { server, url, sent } = await serveFolder(options.page, 0, condition.line);
    const firstVisit = [];
    const fromWorker = [];
    const transfers = [];
    const moduleFetches = [];
    for (let run = 0; run < Number(options.runs); ++run) {
        const browser = await puppeteer.launch({
            executablePath: options.chromium, headless: true,
            args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
        });
        const page = await browser.newPage();
        await page.setViewport({ width: 800, height: 560 });
        await page.emulateCPUThrottling(condition.cpuSlowdown);
        await page.evaluateOnNewDocument(recordModuleSteps);
        const bytesBefore = sent.bytes;
        const moduleBefore = sent.files.get('/Halorin.wasm') ?? 0;
        await page.goto(url);
        firstVisit.push(await firstFrame(page));
        // A first visit ends when the worker holds its copy: its fetches count too.
        await page.evaluate(() => navigator.serviceWorker.ready);
        transfers.push(sent.bytes - bytesBefore);
        moduleFetches.push((sent.files.get('/Halorin.wasm') ?? 0) - moduleBefore);
        await page.reload();
        fromWorker.push(await firstFrame(page));
        await browser.close();
    }
    server.close();
    console.log(`${condition.name}:`);
    report('first visit', firstVisit);
    report('again, from the service worker', fromWorker);
    console.log(`  sent on a first visit, the worker's fetches included: median `
        + `${median(transfers)} bytes; Halorin.wasm sent ${median(moduleFetches)} times`);
}
