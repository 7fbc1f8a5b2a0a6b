// The browser build played in headless Chromium: scenario.txt (title, Enter, a new voyage by
// mouse and keys, a ship, saving in the cabin, the page loaded again, the captain loaded), each
// frame equal pixel for pixel to the headless machine's (web_reference_test writes them).
//   VELMARO_WEB_SITE=<web build>/site VELMARO_WEB_REFERENCE=<build>/tests/web-reference \
//       node --test tests/web/play.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launchBrowser, openGame, playInput, readScenario, serve, waitForFrame}
    from './page_driver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.VELMARO_WEB_SITE;
const reference = process.env.VELMARO_WEB_REFERENCE;

// The intro stays ten seconds before the title; other screens come at once, but a loaded
// machine may take its time.
const FIRST_FRAME_MS = 60000;
const FRAME_MS = 15000;

let server;
let chromium;

before(async () => {
    assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'VELMARO_WEB_SITE: ' + site);
    assert.ok(reference && fs.existsSync(reference), 'VELMARO_WEB_REFERENCE: ' + reference);
    server = await serve(site);
    chromium = await launchBrowser();
});

after(async () => {
    if (chromium) await chromium.close();
    if (server) server.close();
});

async function play(page, step) {
    const first = step.args[0];
    switch (step.verb) {
    case 'frame': {
        const expected = fs.readFileSync(path.join(reference, first + '.rgba'));
        const differing = await waitForFrame(page, expected,
                                             first === 'title' ? FIRST_FRAME_MS : FRAME_MS);
        if (differing !== 0) await page.screenshot({path: path.join(reference, first + '-web.png')});
        assert.equal(differing, 0, `frame ${first}: pixels differing from the native frame`);
        break;
    }
    case 'reload': {
        // What the program wrote must be in the browser's storage before the page goes.
        await page.waitForFunction(() => !Module.page.storing(), {timeout: FRAME_MS});
        const saves = await page.$$eval('#saves option', (options) => options.map((o) => o.value));
        assert.ok(saves.includes('MARCO.SAV'), 'saved captains listed: ' + saves.join(', '));
        const bytes = await page.evaluate(() => Array.from(Module.FS.readFile('/velmaro/MARCO.SAV')));
        assert.deepEqual(Buffer.from(bytes), fs.readFileSync(path.join(reference, 'MARCO.SAV')),
                         'the saved game as the native build writes it');
        await page.reload();
        break;
    }
    default:
        await playInput(page, step);
    }
}

test('a new voyage saved in the cabin loads again after the page is reloaded', async () => {
    const page = await openGame(chromium.browser, server.url);
    for (const step of readScenario(path.join(here, 'scenario.txt'))) {
        await play(page, step);
    }
    await page.close();
});

test('a game pad\'s buttons reach the game through the page\'s entry point', async () => {
    const page = await openGame(chromium.browser, server.url);
    const frame = async (name, ms) => {
        const expected = fs.readFileSync(path.join(reference, name + '.rgba'));
        assert.equal(await waitForFrame(page, expected, ms), 0, `frame ${name} by the pad`);
    };
    // Pressed and let go, by its number in the standard mapping.
    const pad = (button) => page.evaluate((b) => {
        Module._velmaro_pad_button(b, 1);
        Module._velmaro_pad_button(b, 0);
    }, button);
    await frame('title', FIRST_FRAME_MS);
    await playInput(page, {verb: 'hover', args: ['0', '199']});
    await pad(0); // A: Enter
    await frame('menu', FRAME_MS);
    await pad(13); // down: the focus on NEW GAME
    await pad(0);
    await frame('form', FRAME_MS);
    await page.close();
});

test('a save uploaded on the page is kept, listed and downloaded again', async () => {
    const page = await openGame(chromium.browser, server.url);
    await page.waitForFunction(() => document.getElementById('overlay').hidden,
                               {timeout: FIRST_FRAME_MS});
    const scratch = fs.mkdtempSync(path.join(reference, 'files-'));
    const saved = fs.readFileSync(path.join(reference, 'MARCO.SAV'));
    fs.writeFileSync(path.join(scratch, 'notes.txt'), 'not a save');
    fs.writeFileSync(path.join(scratch, 'drake.sav'), saved);
    const input = await page.$('#upload-file');

    await input.uploadFile(path.join(scratch, 'notes.txt'));
    await page.waitForFunction(() => /not a saved captain/.test(
                                   document.getElementById('notice').textContent),
                               {timeout: FRAME_MS});
    await input.uploadFile(path.join(scratch, 'drake.sav'));
    await page.waitForFunction(() => document.getElementById('saves').value === 'DRAKE.SAV' ||
                                     [...document.querySelectorAll('#saves option')]
                                         .some((o) => o.value === 'DRAKE.SAV'),
                               {timeout: FRAME_MS});

    const downloads = path.join(scratch, 'downloads');
    fs.mkdirSync(downloads);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.select('#saves', 'DRAKE.SAV');
    await page.click('#download');
    const file = path.join(downloads, 'DRAKE.SAV');
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i)
        await new Promise((resolve) => setTimeout(resolve, 100));
    assert.deepEqual(fs.readFileSync(file), saved);
    await page.close();
    fs.rmSync(scratch, {recursive: true, force: true});
});

test('the page says so when the browser has no WebAssembly or no sound', async () => {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(() => {
        delete window.WebAssembly;
    });
    await page.goto(server.url);
    const text = await page.$eval('#overlay-text', (p) => p.textContent);
    assert.match(text, /cannot run WebAssembly/);

    const silent = await chromium.browser.newPage();
    await silent.evaluateOnNewDocument(() => {
        delete window.AudioContext;
        delete window.webkitAudioContext;
    });
    await silent.goto(server.url);
    const notice = await silent.$eval('#notice', (p) => p.textContent);
    assert.match(notice, /Sound is unavailable/);
    await page.close();
    await silent.close();
});
