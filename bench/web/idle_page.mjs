// What the game page costs the browser while the player does nothing: at the title and at the
// port screen (the game's music playing at both), as the whole browser's processes use it (user
// and system time of Chromium and every process it started), in headless Chromium with sound
// on. Also their wake-ups a second, which unlike CPU time do not grow when the machine is busy
// with other work. Aim: no busy loop; an idle page costs a small part of one core.
//   VELMARO_WEB_SITE=<web build>/site VELMARO_WEB_REFERENCE=<frames of web_reference_test> \
//       node bench/web/idle_page.mjs
// (tests/web/run_web_test.sh leaves both in <build>/web.)
import path from 'node:path';
import fs from 'node:fs';
import {fileURLToPath} from 'node:url';

import {browserUsage, launchBrowser, openGame, playInput, readScenario, serve,
        waitForFrame} from '../../tests/web/page_driver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.VELMARO_WEB_SITE;
const reference = process.env.VELMARO_WEB_REFERENCE;
const MEASURE_S = 20;

// CPU (% of one core) and wake-ups a second of the idle page.
async function idleUsage(chromium) {
    const before = browserUsage(chromium.browser);
    const start = process.hrtime.bigint();
    await new Promise((resolve) => setTimeout(resolve, MEASURE_S * 1000));
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const after = browserUsage(chromium.browser);
    return {
        cpu: 100 * (after.cpuSeconds - before.cpuSeconds) / seconds,
        wakeups: (after.wakeups - before.wakeups) / seconds,
    };
}

const show = (usage) =>
    `${usage.cpu.toFixed(1)} % of one core, ${usage.wakeups.toFixed(0)} wake-ups/s`;

// Plays the scenario from its start until the frame of that name is on screen.
async function reach(page, frameName) {
    for (const step of readScenario(path.join(here, '../../tests/web/scenario.txt'))) {
        if (step.verb !== 'frame') {
            await playInput(page, step);
            continue;
        }
        const expected = fs.readFileSync(path.join(reference, step.args[0] + '.rgba'));
        if (await waitForFrame(page, expected, 60000) !== 0)
            throw new Error('the page did not show ' + step.args[0]);
        if (step.args[0] === frameName) return;
    }
}

if (!site || !reference) {
    console.error('usage: VELMARO_WEB_SITE=... VELMARO_WEB_REFERENCE=... node idle_page.mjs');
    process.exit(2);
}
const server = await serve(site);
const chromium = await launchBrowser();
try {
    const page = await openGame(chromium.browser, server.url);
    await reach(page, 'title');
    const title = await idleUsage(chromium);
    await reach(page, 'port');
    const port = await idleUsage(chromium);
    console.log(`idle_page: the browser over ${MEASURE_S} s, all Chromium processes`);
    console.log(`  title screen:  ${show(title)}`);
    console.log(`  port screen:   ${show(port)}`);
    console.log('  aim: no busy loop (a small part of one core)');
} finally {
    await chromium.close();
    server.close();
}
