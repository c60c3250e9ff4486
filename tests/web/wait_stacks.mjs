// SPDX-License-Identifier: MIT
//
// Which of the program's functions are on the stack whenever a modal window waits, as Asyncify
// must know them: the page of a build linked with --profiling-funcs (whose module keeps its
// function names) is driven in Chromium through every way a modal window opens (the start, the
// information button by mouse and by key, each field's checks by Tab, Enter and a click on
// another field), and each wait records the call stack. Prints the names, one per line, sorted;
// with --check, those that none of the patterns in FILE (one per line, '*' for any characters, as
// the link's Asyncify list) takes, and exits 1 if there are any.
//   node wait_stacks.mjs --page DIR --modules DIR [--check FILE] [--chromium PATH]
// DIR holds the page's folder with the profiling build's Halorin.js and Halorin.wasm.
import { createRequire } from 'node:module';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { serveFolder } from './serve.mjs';
import { activeWindow, settledWindows, viewport, widgetCentre } from './page_windows.mjs';

const { values: options } = parseArgs({
    options: {
        page: { type: 'string' },
        modules: { type: 'string' },
        check: { type: 'string' },
        chromium: { type: 'string', default: '/usr/bin/chromium' },
    },
});
for (const name of ['page', 'modules']) {
    if (!options[name])
        throw new Error(`--${name} is missing`);
}
const puppeteer = createRequire(join(options.modules, 'x.js'))('puppeteer-core');

// A copy of the page whose wait records its stack before it suspends; served uncompressed.
const folder = await mkdtemp(join(tmpdir(), 'halorin-wait-stacks-'));
await cp(options.page, folder, { recursive: true });
for (const file of ['Halorin.js', 'Halorin.wasm']) {
    for (const copy of ['br', 'gz'])
        await rm(join(folder, `${file}.${copy}`), { force: true });
}
const script = await readFile(join(folder, 'Halorin.js'), 'utf8');
const patched = script.replace(/function qt_asyncify_suspend_js\(\)\s*\{/,
    '$&(Module.halorinWaitStacks = Module.halorinWaitStacks || []).push(new Error().stack);');
if (patched === script)
    throw new Error('Halorin.js has no qt_asyncify_suspend_js to record');
await writeFile(join(folder, 'Halorin.js'), patched);

// Closes every message box and information window with Enter, then returns the calculator.
async function closeModals(page) {
    for (let i = 0; i < 10; ++i) {
        const active = activeWindow(await settledWindows(page, 60000));
        if (active?.className === 'halorin::TfrmMain')
            return active;
        await page.keyboard.press('Enter');
    }
    throw new Error('Enter does not close the modal windows');
}

async function typeInto(page, text, then) {
    await page.keyboard.press('Home');
    await page.keyboard.down('Shift');
    await page.keyboard.press('End');
    await page.keyboard.up('Shift');
    await page.keyboard.type(text);
    if (then)
        await page.keyboard.press(then);
}

const { server, url } = await serveFolder(folder);
const browser = await puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
});
try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(() => { Error.stackTraceLimit = Infinity; });
    await page.goto(url);
    // A way that goes wrong (a function missing from the list corrupts the program once the
    // loop waits) ends the run; the stacks recorded up to then are still reported.
    let failed = null;
    try {
        let calculator = await closeModals(page);
        // The salinity field has the focus: each field's checks in turn, by Tab and by Enter.
        for (const then of ['Tab', 'Enter']) {
            for (let field = 0; field < 6; ++field) {
                await typeInto(page, `1${'0'.repeat(70)}`, then);
                calculator = await closeModals(page);
                await typeInto(page, '-300', then);
                calculator = await closeModals(page);
                await page.keyboard.press('Tab');
                calculator = await closeModals(page);
            }
        }
        // A click on another field ends the one being typed into.
        await page.mouse.click(...widgetCentre(calculator, 'edTemp'));
        await typeInto(page, '-300');
        await page.mouse.click(...widgetCentre(calculator, 'edPressure'));
        calculator = await closeModals(page);
        // The information button by mouse, then by Space and Enter once it has the focus.
        await page.mouse.click(...widgetCentre(calculator, 'btInfo'));
        calculator = await closeModals(page);
        for (const key of ['Space', 'Enter']) {
            await page.keyboard.press(key);
            calculator = await closeModals(page);
        }
    } catch (error) {
        failed = error;
    }
    const stacks = await page.evaluate(() => halorin.module.halorinWaitStacks || []);
    const names = new Set();
    let unnamed = 0;
    for (const stack of stacks) {
        for (const line of stack.split('\n')) {
            const frame = /^\s*at (.*) \([^()\s]*:wasm-function\[\d+\]:0x[0-9a-f]+\)$/.exec(line);
            if (frame)
                names.add(frame[1]);
            else if (/wasm-function/.test(line))
                unnamed += 1;
        }
    }
    if (failed)
        console.error(`wait_stacks: the run stopped: ${failed.message}`);
    if (stacks.length === 0 || unnamed > 0)
        throw new Error(`${stacks.length} waits, ${unnamed} frames without a name`);
    console.error(`wait_stacks: ${stacks.length} waits, ${names.size} functions`);
    let listed = [...names].sort();
    if (options.check) {
        const patterns = (await readFile(options.check, 'utf8')).split('\n').filter((line) => line)
            .map((line) => new RegExp(`^${line.split('*').map((part) => part.replace(/[\\^$.+?()[\]{}|]/g, '\\$&')).join('.*')}$`));
        listed = listed.filter((name) => !patterns.some((pattern) => pattern.test(name)));
        console.error(`wait_stacks: ${listed.length} of them not in ${options.check}`);
        process.exitCode = listed.length === 0 ? 0 : 1;
    }
    if (failed)
        process.exitCode = 1;
    if (listed.length > 0)
        console.log(listed.join('\n'));
} finally {
    await browser.close();
    server.close();
    await rm(folder, { recursive: true, force: true });
}
