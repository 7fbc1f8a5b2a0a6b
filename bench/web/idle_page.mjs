// What the game page costs the browser while the player does nothing: at the title and at the
// port screen (the game's music playing at both), as the whole browser's processes use it (user
// and system time of Chromium and every process it started), in headless Chromium with sound
// on, against a second browser showing about:blank measured over the same seconds, so that
// both meet the same load of the machine. Also their wake-ups a second, which unlike CPU time
// do not grow when the machine is busy with other work.
// Aim: idle at the port within 2 % of one core above about:blank.
//   VELMARO_WEB_SITE=<web build>/site VELMARO_WEB_REFERENCE=<frames of web_reference_test> \
//       node bench/web/idle_page.mjs [--seconds N] [--rounds N] [--settle N]
// (tests/web/run_web_test.sh leaves both in <build>/web.)
import path from 'node:path';
import fs from 'node:fs';
import {parseArgs} from 'node:util';
import {fileURLToPath} from 'node:url';

import {browserUsage, launchBrowser, openGame, playInput, readScenario, serve,
        waitForFrame} from '../../tests/web/page_driver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.VELMARO_WEB_SITE;
const reference = process.env.VELMARO_WEB_REFERENCE;
const {values: options} = parseArgs({
    options: {
        seconds: {type: 'string', default: '10'},
        rounds: {type: 'string', default: '3'},
        settle: {type: 'string', default: '25'},
    },
});
const MEASURE_S = Number(options.seconds);
const ROUNDS = Number(options.rounds);
// The page listens for game pads for 20 s after the player's last input (web/gamepad.js): the
// idle page is the one after that.
const SETTLE_S = Number(options.settle);
const AIM_ABOVE_BLANK = 2;

// CPU (% of one core) and wake-ups a second of each browser over the same seconds.
async function usage(browsers) {
    const before = browsers.map((chromium) => browserUsage(chromium.browser));
    const start = process.hrtime.bigint();
    await new Promise((resolve) => setTimeout(resolve, MEASURE_S * 1000));
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    return browsers.map((chromium, i) => {
        const after = browserUsage(chromium.browser);
        return {
            cpu: 100 * (after.cpuSeconds - before[i].cpuSeconds) / seconds,
            wakeups: (after.wakeups - before[i].wakeups) / seconds,
        };
    });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The median of each figure over the rounds.
function medianUsage(samples) {
    return {cpu: median(samples.map((s) => s.cpu)), wakeups: median(samples.map((s) => s.wakeups))};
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

// The game's browser (left where it is) and a browser showing about:blank, measured together
// over each round.
async function idleAgainstBlank(gameBrowser, blankBrowser) {
    await new Promise((resolve) => setTimeout(resolve, SETTLE_S * 1000));
    const samples = {game: [], blank: []};
    for (let round = 0; round < ROUNDS; ++round) {
        const [game, blank] = await usage([gameBrowser, blankBrowser]);
        samples.game.push(game);
        samples.blank.push(blank);
    }
    return {game: medianUsage(samples.game), blank: medianUsage(samples.blank)};
}

function report(name, figures) {
    const above = figures.game.cpu - figures.blank.cpu;
    console.log(`  ${name}: ${show(figures.game)}; about:blank ${show(figures.blank)}; ` +
                `above it ${above.toFixed(1)} % (${above <= AIM_ABOVE_BLANK ? 'within' : 'OVER'} ` +
                'the aim)');
}

if (!site || !reference) {
    console.error('usage: VELMARO_WEB_SITE=... VELMARO_WEB_REFERENCE=... node idle_page.mjs ' +
                  '[--seconds N] [--rounds N] [--settle N]');
    process.exit(2);
}
const server = await serve(site);
const chromium = await launchBrowser();
const blankChromium = await launchBrowser();
try {
    const game = await openGame(chromium.browser, server.url);
    await (await blankChromium.browser.newPage()).goto('about:blank');
    await reach(game, 'title');
    const title = await idleAgainstBlank(chromium, blankChromium);
    await reach(game, 'port');
    const port = await idleAgainstBlank(chromium, blankChromium);
    console.log(`idle_page: all Chromium processes, medians of ${ROUNDS} rounds of ${MEASURE_S} s ` +
                `from ${SETTLE_S} s after the last input, sound on, against a second browser ` +
                'showing about:blank over the same seconds');
    report('title screen', title);
    report('port screen ', port);
    console.log(`  aim: idle at the port within ${AIM_ABOVE_BLANK} % of one core above about:blank`);
} finally {
    await chromium.close();
    await blankChromium.close();
    server.close();
}
