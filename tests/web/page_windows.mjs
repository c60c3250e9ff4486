// SPDX-License-Identifier: MIT
//
// The program's windows as the page shows them, for the scripts that drive it in Chromium
// (browser_test.mjs, wait_stacks.mjs): what Module.halorinWindows says (window_texts.cpp), and
// where the calculator's widgets are on the canvas.

// The page's size in the browser, which the calculator fills.
export const viewport = { width: 800, height: 560 };

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The program's windows as it last wrote them, null before it has.
async function windows(page) {
    const text = await page.evaluate(() => (typeof halorin !== 'undefined' && halorin.module
        && halorin.module.halorinWindows) || null);
    return text === null ? null : JSON.parse(text);
}

// The windows once they have stayed the same for a while, so that a step has had its effect.
export async function settledWindows(page, timeout = 30000) {
    const start = Date.now();
    let last = null;
    let since = Date.now();
    while (Date.now() - start < timeout) {
        const now = JSON.stringify(await windows(page));
        if (now !== last) {
            last = now;
            since = Date.now();
        } else if (last !== 'null' && Date.now() - since >= 400) {
            return JSON.parse(last);
        }
        await sleep(50);
    }
    throw new Error(`the windows did not settle in ${timeout} ms: ${last}`);
}

export const activeWindow = (list) => (list ?? []).find((window) => window.active);

// The centre of one of the calculator's widgets on the page, from its place in the form
// (tfrmmain.ui) and the window's frame, whose border is the same on each side; a window that
// fills the canvas has neither border nor title bar.
const form = {
    width: 223,
    height: 319,
    places: {
        edTemp: [108, 50, 107, 21],
        edPressure: [108, 77, 107, 21],
        btInfo: [3, 287, 212, 25],
    },
};
export function widgetCentre({ frame: [x, y, width, height] }, name) {
    const filling = width === viewport.width && height === viewport.height;
    const border = filling ? 0 : (width - form.width) / 2;
    const title = filling ? 0 : height - form.height - border;
    const [left, top, w, h] = form.places[name];
    return [x + border + left + w / 2, y + title + top + h / 2];
}
