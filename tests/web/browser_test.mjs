// SPDX-License-Identifier: MIT
//
// The browser build in Debian's Chromium, headless, driven over the DevTools protocol: the page's
// folder served on 127.0.0.1, the steps of scenario.json typed on the page and their outcome
// compared with what the native build's web_reference_texts gives for the same keys; the
// information window opened by a click on its button; the module fetched once on a first visit;
// the page reloaded with the network cut; the separator of a German browser; a module the
// server does not have.
//   node browser_test.mjs --page DIR --reference PROGRAM --scenario FILE --modules DIR
//                         [--chromium PATH] [--screenshots DIR]
// --modules is the node_modules folder holding puppeteer-core. Exits 1 if any check fails.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { isDeepStrictEqual, parseArgs } from 'node:util';
import { join } from 'node:path';
import { serveFolder } from './serve.mjs';
import {
    activeWindow, settledWindows, sleep, viewport, widgetCentre,
} from './page_windows.mjs';

const { values: options } = parseArgs({
    options: {
        page: { type: 'string' },
        reference: { type: 'string' },
        scenario: { type: 'string' },
        modules: { type: 'string' },
        chromium: { type: 'string', default: '/usr/bin/chromium' },
        screenshots: { type: 'string' },
    },
});
for (const name of ['page', 'reference', 'scenario', 'modules']) {
    if (!options[name])
        throw new Error(`--${name} is missing`);
}
const puppeteer = createRequire(join(options.modules, 'x.js'))('puppeteer-core');

let failures = 0;
function check(condition, what, detail) {
    console.log(`${condition ? 'ok' : 'FAILED'}: ${what}`);
    if (!condition) {
        failures += 1;
        if (detail !== undefined)
            console.log(JSON.stringify(detail, null, 2));
    }
    return condition;
}

// Whether a window's frame, title bar included, lies wholly on the page's canvas.
const onCanvas = ({ frame: [x, y, width, height] }) => x >= 0 && y >= 0
    && x + width <= viewport.width && y + height <= viewport.height;

async function waitForActive(page, className, timeout = 60000) {
    const start = Date.now();
    while (Date.now() - start < timeout) {
        const list = await settledWindows(page, timeout);
        if (activeWindow(list)?.className === className)
            return list;
        await sleep(100);
    }
    throw new Error(`${className} did not become active`);
}

async function press(page, name) {
    const [modifier, key] = name.includes('+') ? name.split('+') : [null, name];
    if (modifier)
        await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    if (modifier)
        await page.keyboard.up(modifier);
}

// What the native build's calculator records for the fields and the focus, from a window list.
function calculatorState(list, boxes) {
    const calculator = list.find((window) => window.className === 'halorin::TfrmMain');
    const fields = {};
    for (const [name, text] of Object.entries(calculator.texts)) {
        if (name.startsWith('ed'))
            fields[name] = text;
    }
    return { fields, focus: calculator.focus, boxes };
}

// Plays the steps; each message box a step shows is read and closed with Enter, as the
// reference's answerer does.
async function playSteps(page, steps) {
    const states = [calculatorState(await settledWindows(page), [])];
    for (const step of steps) {
        for (const key of step.keys)
            await press(page, key);
        await page.keyboard.type(step.text);
        await press(page, step.then);
        const boxes = [];
        for (;;) {
            const list = await settledWindows(page);
            const active = activeWindow(list);
            if (active?.className !== 'QMessageBox')
                break;
            boxes.push(active.texts.qt_msgbox_label);
            if (boxes.length > 10)
                throw new Error(`Enter does not close the message box: ${JSON.stringify(boxes)}`);
            if (boxes.length === 1 && options.screenshots && !playSteps.boxShot) {
                playSteps.boxShot = true;
                await page.screenshot({ path: join(options.screenshots, 'web-message.png') });
            }
            await press(page, 'Enter');
        }
        states.push(calculatorState(await settledWindows(page), boxes));
    }
    return states;
}

function reference(language) {
    return JSON.parse(execFileSync(options.reference, [options.scenario, language], {
        encoding: 'utf8',
        env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
    }));
}

// A browser whose language (navigator.language) is the given one, as its user would set it.
function launch(language) {
    return puppeteer.launch({
        executablePath: options.chromium,
        headless: true,
        // As root (CI) Chromium runs only without its sandbox; the page is our own.
        args: ['--no-sandbox', '--enable-unsafe-swiftshader', `--lang=${language}`,
            `--accept-lang=${language}`],
    });
}

async function newPage(browser) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    // emscripten leaves the start-up with a thrown 'unwind' once the event loop runs.
    page.on('pageerror', (error) => {
        if (String(error) !== 'unwind')
            console.log(`page error: ${error}`);
    });
    return page;
}

const scenario = JSON.parse(await (await import('node:fs/promises')).readFile(options.scenario, 'utf8'));
const { server, url, requests, sent } = await serveFolder(options.page);
let browser;
try {
    // --- The start and the steps, in English -------------------------------------------------
    {
        browser = await launch('en-US');
        const page = await newPage(browser);
        await page.goto(url);
        const start = await waitForActive(page, 'halorin::TfrmSplashScreen');
        const information = activeWindow(start);
        check(start.length === 1 && information.modal && information.focus === 'Button1'
            && information.title === 'Halorin information',
        'the information window comes first, modal, its button focused', start);
        check(onCanvas(information), 'it lies wholly on the canvas, frame included', information.frame);
        check(/^Version: \d+\.\d+\.\d+\.\d+$/.test(information.texts.lbVersion),
            'it shows the build\'s version', information.texts);
        check(await page.title() === 'Halorin', 'the page is titled Halorin');
        if (options.screenshots)
            await page.screenshot({ path: join(options.screenshots, 'web-information.png') });

        await press(page, 'Enter');
        const calculator = activeWindow(await waitForActive(page, 'halorin::TfrmMain'));
        check(onCanvas(calculator), 'the calculator lies wholly on the canvas, frame included',
            calculator.frame);
        const expected = reference('en-US');
        const states = await playSteps(page, scenario.languages['en-US']);
        check(isDeepStrictEqual(states[0], expected[0]),
            'Enter closes it; the calculator starts with the native build\'s texts',
            { browser: states[0], native: expected[0] });
        for (let i = 1; i < expected.length; ++i) {
            const step = scenario.languages['en-US'][i - 1];
            check(isDeepStrictEqual(states[i], expected[i]),
                `"${step.text.slice(0, 12)}" then ${step.then}: the fields, the focus and the boxes `
                + 'are the native build\'s', { browser: states[i], native: expected[i] });
        }
        if (options.screenshots)
            await page.screenshot({ path: join(options.screenshots, 'web-calculator.png') });

        // The Information button, clicked: a modal window opened from a mouse event, a path of
        // its own to the wait. The field left may show its box first.
        const fields = calculatorState(await settledWindows(page), []).fields;
        await page.mouse.click(...widgetCentre(calculator, 'btInfo'));
        let shown = activeWindow(await settledWindows(page));
        for (let boxes = 0; shown?.className === 'QMessageBox' && boxes < 10; ++boxes) {
            await press(page, 'Enter');
            shown = activeWindow(await settledWindows(page));
        }
        check(shown?.className === 'halorin::TfrmSplashScreen' && shown.modal
            && shown.focus === 'Button1', 'the Information button opens the information window',
        shown);
        await press(page, 'Enter');
        const closed = activeWindow(await waitForActive(page, 'halorin::TfrmMain'));
        check(isDeepStrictEqual(calculatorState([closed], []).fields, fields),
            'Enter closes it; the calculator\'s fields are as they were', closed);

        // --- Offline --------------------------------------------------------------------------
        // The service worker has kept every file once it is active; the reload must then start
        // with no file from the server.
        await page.evaluate(() => navigator.serviceWorker.ready);
        check(sent.files.get('/Halorin.wasm') === 1,
            'the first visit fetched Halorin.wasm from the server once, the worker\'s copy included',
            Object.fromEntries(sent.files));
        const served = new Map(requests);
        await page.setOfflineMode(true);
        await page.reload();
        await waitForActive(page, 'halorin::TfrmSplashScreen');
        await press(page, 'Enter');
        const offline = await waitForActive(page, 'halorin::TfrmMain');
        check(isDeepStrictEqual(calculatorState(offline, []), expected[0]),
            'with the network cut, the page reloads and the calculator starts');
        check(isDeepStrictEqual(new Map(requests), served),
            'nothing was fetched from the server for it', Object.fromEntries(requests));
        await browser.close();
    }

    // --- A German browser ----------------------------------------------------------------------
    {
        browser = await launch('de-DE');
        const page = await newPage(browser);
        check(await page.evaluate(() => navigator.language) === 'de-DE', 'the browser speaks German');
        await page.goto(url);
        await waitForActive(page, 'halorin::TfrmSplashScreen');
        await press(page, 'Enter');
        await waitForActive(page, 'halorin::TfrmMain');
        const expected = reference('de-DE');
        const states = await playSteps(page, scenario.languages['de-DE']);
        check(isDeepStrictEqual(states, expected),
            'in German the fields take and show a decimal comma, as the native build\'s do',
            { browser: states, native: expected });

        // The user switches the browser to English while the page is open: the browser changes
        // navigator.language and announces it; the next texts written follow it.
        await page.evaluate(() => {
            Object.defineProperty(navigator, 'language', { get: () => 'en-US', configurable: true });
            window.dispatchEvent(new Event('languagechange'));
        });
        const typedInto = states[states.length - 1].focus;
        const after = await playSteps(page, scenario.languages['en-US'].slice(0, 1));
        check(/^\d+\.\d+$/.test(after[1].fields[typedInto]),
            `after the language changes to English, ${typedInto} is written with a point`, after[1]);
    }

    // --- A module that does not come -----------------------------------------------------------
    // The server answers the program's module with 404: the page says so rather than stay blank.
    {
        await browser.close();
        browser = await launch('en-US');
        const page = await newPage(browser);
        await page.setRequestInterception(true);
        page.on('request', (request) => (request.url().endsWith('/Halorin.wasm')
            ? request.respond({ status: 404, body: '' }) : request.continue()));
        await page.goto(url);
        const shown = await page.waitForFunction(() => {
            const message = document.getElementById('message');
            return getComputedStyle(message).display !== 'none' && message.textContent;
        }, { timeout: 60000 }).then((handle) => handle.jsonValue()).catch(() => null);
        check(/\b404\b/.test(shown ?? '') && await page.evaluate(
            () => getComputedStyle(document.getElementById('screen')).display === 'none'),
        'a module the server does not have: the page says so in place of the canvas', shown);
    }
} finally {
    await browser?.close();
    server.close();
}
console.log(failures === 0 ? 'all checks passed' : `${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
