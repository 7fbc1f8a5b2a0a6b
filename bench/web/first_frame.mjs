// How soon the game page shows its first frame, from the start of the navigation to the first
// picture of the game on the canvas (the page's performance mark velmaro-first-frame): cold (a
// new browser profile: nothing cached, no service worker) and again in the same browser (served
// by the service worker), from web/serve.py on this machine, in headless Chromium.
// Aim: the cold first frame under 500 ms on localhost.
//   VELMARO_WEB_SITE=<web build>/site node bench/web/first_frame.mjs [--runs N]
import {parseArgs} from 'node:util';

import {launchBrowser, openGame, serve} from '../../tests/web/page_driver.mjs';

const AIM_MS = 500;
const site = process.env.VELMARO_WEB_SITE;
const {values: options} = parseArgs({options: {runs: {type: 'string', default: '5'}}});
const RUNS = Number(options.runs);

async function firstFrameMs(page) {
    await page.waitForFunction(() => performance.getEntriesByName('velmaro-first-frame').length,
                               {timeout: 60000, polling: 20});
    return page.evaluate(() => performance.getEntriesByName('velmaro-first-frame')[0].startTime);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const show = (values) => `median ${median(values).toFixed(0)} ms (${
    values.map((v) => v.toFixed(0)).join(', ')})`;

if (!site) {
    console.error('usage: VELMARO_WEB_SITE=<web build>/site node first_frame.mjs [--runs N]');
    process.exit(2);
}
const server = await serve(site);
const cold = [], again = [];
try {
    for (let run = 0; run < RUNS; ++run) {
        const chromium = await launchBrowser();
        try {
            const page = await openGame(chromium.browser, server.url);
            cold.push(await firstFrameMs(page));
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.reload();
            again.push(await firstFrameMs(page));
        } finally {
            await chromium.close();
        }
    }
    console.log(`first_frame: navigation to the game's first frame, ${RUNS} runs, localhost`);
    console.log(`  cold (new profile):       ${show(cold)}`);
    console.log(`  again (service worker):   ${show(again)}`);
    console.log(`  aim: cold under ${AIM_MS} ms (${median(cold) < AIM_MS ? 'met' : 'NOT met'})`);
} finally {
    server.close();
}
