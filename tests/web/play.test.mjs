// The browser build played in headless Chromium, on a desktop and on a phone side by side (each
// in a browser of its own): scenario.txt (title, a new voyage by mouse and keys, a ship, the
// question before leaving the port, saving in the cabin, the page loaded again, the captain
// loaded), each frame equal pixel for pixel to the headless machine's (web_reference_test
// writes them); on the phone by touch and the device's keyboard, the second visit offline.
// Then the bar's uploads, downloads and deletes.
//   VELMARO_WEB_SITE=<web build>/site VELMARO_WEB_REFERENCE=<build>/tests/web-reference \
//       node --test tests/web/play.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {KnownDevices} from 'puppeteer-core';

import {launchBrowser, openGame, pagePoint, playInput, readScenario, serve, waitForFrame}
    from './page_driver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.VELMARO_WEB_SITE;
const reference = process.env.VELMARO_WEB_REFERENCE;

// The intro stays ten seconds before the title; other screens come at once, but a loaded
// machine may take its time.
const FIRST_FRAME_MS = 60000;
const FRAME_MS = 15000;
const USER_DIR = '/velmaro';

let server;

before(async () => {
    assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'VELMARO_WEB_SITE: ' + site);
    assert.ok(reference && fs.existsSync(reference), 'VELMARO_WEB_REFERENCE: ' + reference);
    server = await serve(site);
});

after(() => {
    if (server) server.close();
});

async function expectFrame(page, name) {
    const expected = fs.readFileSync(path.join(reference, name + '.rgba'));
    const differing = await waitForFrame(page, expected,
                                         name === 'title' ? FIRST_FRAME_MS : FRAME_MS);
    if (differing !== 0) await page.screenshot({path: path.join(reference, name + '-web.png')});
    assert.equal(differing, 0, `frame ${name}: pixels differing from the native frame`);
}

// What the program wrote must be in the browser's storage before the page goes.
async function expectSavedMarco(page) {
    await page.waitForFunction(() => !Module.page.storing(), {timeout: FRAME_MS});
    const saves = await page.$$eval('#saves option', (options) => options.map((o) => o.value));
    assert.ok(saves.includes('MARCO.SAV'), 'saved captains listed: ' + saves.join(', '));
    assert.deepEqual(await storedFile(page, 'MARCO.SAV'),
                     fs.readFileSync(path.join(reference, 'MARCO.SAV')),
                     'the saved game as the native build writes it');
}

async function storedFile(page, name) {
    const bytes = await page.evaluate((file) => Array.from(Module.FS.readFile(file)),
                                      USER_DIR + '/' + name);
    return Buffer.from(bytes);
}

// Plays scenario.txt; `input` plays a step of the player's, `reload` loads the page again,
// `shown` (if given) checks more once a frame is on screen.
async function playScenario(page, {input, reload, shown = async () => {}}) {
    for (const step of readScenario(path.join(here, 'scenario.txt'))) {
        if (step.verb === 'frame') {
            await expectFrame(page, step.args[0]);
            await shown(step.args[0]);
        } else if (step.verb === 'reload') {
            await expectSavedMarco(page);
            await reload();
        } else {
            await input(step);
        }
    }
}

// Whether closing the tab would warn, as the browser asks the page (its beforeunload).
const warnsOnClose = (page) => page.evaluate(() => {
    const closing = new Event('beforeunload', {cancelable: true});
    window.dispatchEvent(closing);
    return closing.defaultPrevented;
});

// The ship bought and not yet saved: closing the tab warns.
async function expectCloseWarning(page, frame) {
    if (frame === 'leave-question') assert.equal(await warnsOnClose(page), true, frame);
}

// The boxes of the page's parts: nothing wider than the viewport, no part over the game.
async function layout(page) {
    return page.evaluate(() => {
        const box = (element) => {
            const r = element.getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
                    height: r.height};
        };
        const shown = (element) => element.getClientRects().length > 0;
        return {
            viewport: {width: window.innerWidth, height: window.innerHeight},
            scrollWidth: document.documentElement.scrollWidth,
            screen: box(document.getElementById('screen')),
            parts: [...document.querySelectorAll('#pad, #keys, #bar')].filter(shown).map(box),
            controls: [...document.querySelectorAll('.touch-keys button, #bar button, #bar select')]
                .filter(shown).map((element) => ({name: element.dataset.key || element.id,
                                                  ...box(element)})),
        };
    });
}

function expectTouchLayout(seen, what) {
    assert.ok(seen.scrollWidth <= seen.viewport.width, `${what}: wider than the viewport`);
    for (const part of seen.parts) {
        const apart = part.right <= seen.screen.left || part.left >= seen.screen.right ||
                      part.bottom <= seen.screen.top || part.top >= seen.screen.bottom;
        assert.ok(apart, `${what}: a part of the page covers the game`);
        assert.ok(part.right <= seen.viewport.width && part.bottom <= seen.viewport.height,
                  `${what}: a part of the page is outside the viewport`);
    }
    for (const control of seen.controls) {
        assert.ok(control.width >= 44 && control.height >= 44,
                  `${what}: ${control.name} is ${control.width} x ${control.height}`);
    }
    // As large as fits: the game fills the width, or the height left beside the keys.
    const fills = Math.max(seen.screen.width / seen.viewport.width,
                           seen.screen.height / (seen.viewport.height - seen.parts.at(-1).height));
    assert.ok(fills > 0.5, `${what}: the game is small (${seen.screen.width} px wide)`);
}

describe('the page', {concurrency: true}, () => {
    describe('on a desktop', {concurrency: false}, () => {
        let chromium;
        let page;
        before(async () => {
            chromium = await launchBrowser();
        });
        after(async () => {
            if (chromium) await chromium.close();
        });

        test('a new voyage saved in the cabin loads again after the page is reloaded',
             async () => {
                 page = await openGame(chromium.browser, server.url);
                 const seen = await layout(page);
                 assert.ok(seen.parts.every((part) => part.top >= seen.screen.bottom),
                           'the bar below the game');
                 await playScenario(page, {
                     input: (step) => playInput(page, step),
                     // Saved: the page goes without a warning.
                     reload: async () => {
                         assert.equal(await warnsOnClose(page), false, 'saved');
                         await page.reload();
                     },
                     shown: (frame) => expectCloseWarning(page, frame),
                 });
             });

        test('uploads are read by the game before they are stored', async () => {
            await uploadTable(page);
        });

        test('a captain is deleted after the question, and stays deleted', async () => {
            await deleteAfterAsking(page, server.url);
            await page.close();
        });

        test('an error stops the game in plain words, the saves still downloadable', async () => {
            const page = await openGame(chromium.browser, server.url);
            await page.waitForFunction(() => document.getElementById('overlay').hidden,
                                       {timeout: FIRST_FRAME_MS});
            await page.evaluate(() => setTimeout(() => {
                throw new Error('RuntimeError: Aborted(-s ASSERTIONS=1)');
            }));
            await page.waitForFunction(() => !document.getElementById('overlay').hidden,
                                       {timeout: FRAME_MS});
            const said = await page.$eval('#overlay', (overlay) => overlay.textContent);
            assert.match(said, /Something went wrong and the game had to stop/);
            assert.doesNotMatch(said, /RuntimeError|ASSERTIONS/);
            assert.equal(await page.$eval('#download', (button) => button.disabled), false);
            await page.click('#play-again');
            await page.waitForFunction(() => document.getElementById('overlay').hidden,
                                       {timeout: FIRST_FRAME_MS});
            await page.close();
        });

        test('a standard game pad hands the game its buttons and sticks', async () => {
            const page = await openGame(chromium.browser, server.url);
            await page.waitForFunction(() => document.getElementById('overlay').hidden,
                                       {timeout: FIRST_FRAME_MS});
            // A pad of the standard layout as the Gamepad API shows one, and the game's entry
            // points watched.
            await page.evaluate(() => {
                window.handed = [];
                Module._velmaro_pad_button = (...args) => handed.push(['button', ...args]);
                Module._velmaro_pad_axis = (...args) => handed.push(['axis', ...args]);
                window.pad = {
                    index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                    buttons: Array.from({length: 17}, () => ({pressed: false, value: 0})),
                };
                navigator.getGamepads = () => [pad];
                window.dispatchEvent(new Event('gamepadconnected'));
            });
            const step = async (change, expected) => {
                await page.evaluate(change);
                await page.waitForFunction((length) => handed.length >= length, {timeout: FRAME_MS},
                                           expected.length);
                assert.deepEqual(await page.evaluate(() => handed), expected);
            };
            await step(() => {
                pad.buttons[0].pressed = true;
            }, [['button', 0, 1]]);
            await step(() => {
                pad.buttons[0].pressed = false;
                pad.axes[1] = 0.5;
            }, [['button', 0, 1], ['button', 0, 0], ['axis', 1, 0.5]]);
            await page.close();
        });

        test('the page says so when the browser has no WebAssembly or no sound', async () => {
            const bare = await chromium.browser.newPage();
            await bare.evaluateOnNewDocument(() => {
                delete window.WebAssembly;
            });
            await bare.goto(server.url);
            assert.match(await bare.$eval('#overlay-text', (p) => p.textContent),
                         /cannot run WebAssembly/);

            const silent = await chromium.browser.newPage();
            await silent.evaluateOnNewDocument(() => {
                delete window.AudioContext;
                delete window.webkitAudioContext;
            });
            await silent.goto(server.url);
            assert.match(await silent.$eval('#notice', (p) => p.textContent),
                         /Sound is unavailable/);
            await bare.close();
            await silent.close();
        });
    });

    describe('on a phone', {concurrency: false}, () => {
        let chromium;
        before(async () => {
            chromium = await launchBrowser();
        });
        after(async () => {
            if (chromium) await chromium.close();
        });

        test('played by touch, and a second time offline', async () => {
            const page = await chromium.browser.newPage();
            page.on('pageerror', (error) => console.log('page error:', error.message));
            await page.emulate(KnownDevices['Pixel 5']);
            await page.goto(server.url);
            await page.waitForFunction(() => document.getElementById('overlay').hidden,
                                       {timeout: FIRST_FRAME_MS});
            expectTouchLayout(await layout(page), 'portrait');
            assert.equal(await page.evaluate(() => Module.page.soundState()), 'none',
                         'no sound before the first touch');
            await playScenario(page, {
                input: (step) => touchInput(page, step),
                reload: async () => {
                    assert.equal(await page.evaluate(() => Module.page.soundState()), 'running');
                    // The service worker has kept every file of the page: no network needed.
                    await page.evaluate(() => navigator.serviceWorker.ready);
                    await page.setOfflineMode(true);
                    await page.reload();
                },
            });
            await page.emulate(KnownDevices['Pixel 5 landscape']);
            expectTouchLayout(await layout(page), 'landscape');

            // Hidden behind another tab the game is silent, and sounds again when shown.
            const other = await chromium.browser.newPage();
            await other.bringToFront();
            await page.waitForFunction(() => Module.page.soundState() === 'suspended',
                                       {timeout: FRAME_MS});
            await page.bringToFront();
            await page.waitForFunction(() => Module.page.soundState() === 'running',
                                       {timeout: FRAME_MS});
            await other.close();
            await page.close();
        });
    });
});

// ---- Touch ----------------------------------------------------------------------------------

// Whether the device's keyboard is open: the unseen text field has the focus.
const keyboardOpen = (page) => page.evaluate(() => document.activeElement.id === 'type-in');

async function openKeyboard(page) {
    if (!(await keyboardOpen(page))) await page.tap('[data-action="keyboard"]');
    assert.ok(await keyboardOpen(page), 'the keyboard control opens the device keyboard');
}

// A finger rests on the glass about as long as the desktop test holds the mouse button: a screen
// drops the presses made while its message box was still up.
const TOUCH_MS = 150;
const rest = () => new Promise((resolve) => setTimeout(resolve, TOUCH_MS));

// A step of the scenario on a phone: a key is a tap on the touch key of that name, or typed on
// the device's keyboard; a click is a tap at that point of the game. A finger does not hover: a
// hover moves the mouse only to park the game's pointer where the native frames have it.
async function touchInput(page, step) {
    const [first, second] = step.args;
    switch (step.verb) {
    case 'key': {
        const control = await page.$(`[data-key="${first}"]`);
        if (!control) await openKeyboard(page);
        for (let i = 0; i < Number(second || 1); ++i) {
            if (control) {
                await control.tap();
                await rest();
            } else {
                await page.keyboard.press(first);
            }
        }
        return;
    }
    case 'type':
        // As a phone's keyboard types: text into the field, no key events.
        await openKeyboard(page);
        for (const c of first) await page.keyboard.sendCharacter(c);
        return;
    case 'click': {
        const point = await pagePoint(page, Number(first), Number(second));
        await page.touchscreen.touchStart(point.x, point.y);
        await rest();
        await page.touchscreen.touchEnd();
        return;
    }
    default:
        await playInput(page, step);
    }
}

// ---- The bar --------------------------------------------------------------------------------

const storedNames = (page) =>
    page.evaluate((dir) => Module.FS.readdir(dir).filter((n) => /\.SAV$/i.test(n)).sort(),
                  USER_DIR);

// Uploads one file and waits until the page has said something or asked its question.
async function upload(page, file) {
    await page.evaluate(() => {
        document.getElementById('notice').textContent = '';
    });
    await (await page.$('#upload-file')).uploadFile(file);
    await page.waitForFunction(() => document.getElementById('notice').textContent ||
                                     document.getElementById('question').open,
                               {timeout: FRAME_MS});
}

async function answer(page, value) {
    assert.ok(await page.$eval('#question', (dialog) => dialog.open), 'a question is asked');
    await page.click(`#question-answers button[value="${value}"]`);
    await page.waitForFunction(() => document.getElementById('notice').textContent,
                               {timeout: FRAME_MS});
}

const notice = (page) => page.$eval('#notice', (span) => span.textContent);

async function uploadTable(page) {
    const scratch = fs.mkdtempSync(path.join(reference, 'files-'));
    const file = (name, bytes) => {
        const at = path.join(scratch, name);
        fs.writeFileSync(at, bytes);
        return at;
    };
    const marco = fs.readFileSync(path.join(reference, 'MARCO.SAV'));
    // The same captain with other ducats (a 16-bit number at byte 30).
    const richer = Buffer.from(marco);
    richer.writeInt16LE(9000, 30);
    const newer = Buffer.from(marco);
    newer.write('NAUTIC31', 0, 'latin1');
    newer.writeInt16LE(7, 9);
    const before = await storedNames(page);
    assert.deepEqual(before, ['MARCO.SAV']);

    const refused = [
        ['notes.txt', Buffer.from('not a save\n'), /"notes.txt" is not a saved captain/],
        ['EMPTY.SAV', Buffer.alloc(0), /"EMPTY.SAV" is not a saved captain/],
        ['HUGE.SAV', Buffer.concat([marco, Buffer.alloc(64 * 1024)]), /"HUGE.SAV" is too large/],
        ['LATER.SAV', newer, /"LATER.SAV" was saved by a newer version/],
        ['CUT.SAV', marco.subarray(0, marco.length - 1), /"CUT.SAV" .*damaged/],
    ];
    for (const [name, bytes, said] of refused) {
        await upload(page, file(name, bytes));
        assert.match(await notice(page), said, name);
        assert.deepEqual(await storedNames(page), before, name + ': nothing stored');
    }

    // A browser's name for a second download, and lower case, are the game's name.
    await upload(page, file('HELENA (1).SAV', marco));
    assert.match(await notice(page), /MARCO is here as HELENA\.SAV/);
    assert.deepEqual(await storedNames(page), ['HELENA.SAV', 'MARCO.SAV']);
    assert.deepEqual(await storedFile(page, 'HELENA.SAV'), marco);
    const listed = await page.$eval('#saves option[value="HELENA.SAV"]', (o) => o.textContent);
    assert.match(listed, /^MARCO, RAGUSA, \d\d\.\d\d\.\d{4}, 200 ducats \(HELENA\.SAV\)$/);

    // The same captain again: cancel, keep both, replace.
    const again = file('helena.sav', richer);
    const outcomes = [
        ['cancel', ['HELENA.SAV', 'MARCO.SAV'], marco, /Nothing was uploaded/],
        ['both', ['HELENA.SAV', 'HELENA1.SAV', 'MARCO.SAV'], marco, /as HELENA1\.SAV/],
        ['replace', ['HELENA.SAV', 'HELENA1.SAV', 'MARCO.SAV'], richer, /as HELENA\.SAV/],
    ];
    for (const [choice, names, helena, said] of outcomes) {
        await upload(page, again);
        await answer(page, choice);
        assert.match(await notice(page), said, choice);
        assert.deepEqual(await storedNames(page), names, choice);
        assert.deepEqual(await storedFile(page, 'HELENA.SAV'), helena, choice);
    }
    assert.deepEqual(await storedFile(page, 'HELENA1.SAV'), richer);

    // What is stored downloads as it was uploaded.
    const downloads = path.join(scratch, 'downloads');
    fs.mkdirSync(downloads);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.select('#saves', 'HELENA1.SAV');
    await page.click('#download');
    const downloaded = path.join(downloads, 'HELENA1.SAV');
    for (let i = 0; i < 100 && !fs.existsSync(downloaded); ++i)
        await new Promise((resolve) => setTimeout(resolve, 100));
    assert.deepEqual(fs.readFileSync(downloaded), richer);
    fs.rmSync(scratch, {recursive: true, force: true});
}

async function deleteAfterAsking(page, url) {
    await page.select('#saves', 'HELENA1.SAV');
    await page.click('#delete');
    await page.click('#question-answers button[value="cancel"]');
    assert.ok((await storedNames(page)).includes('HELENA1.SAV'), 'cancel keeps it');
    await page.click('#delete');
    await answer(page, 'delete');
    assert.match(await notice(page), /HELENA1\.SAV was deleted/);
    assert.deepEqual(await storedNames(page), ['HELENA.SAV', 'MARCO.SAV']);
    await page.waitForFunction(() => !Module.page.storing(), {timeout: FRAME_MS});
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById('overlay').hidden,
                               {timeout: FIRST_FRAME_MS});
    assert.deepEqual(await page.$$eval('#saves option', (options) => options.map((o) => o.value)),
                     ['HELENA.SAV', 'MARCO.SAV'], 'the storage after a visit');
}
