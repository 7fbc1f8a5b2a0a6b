// Serves the browser build on 127.0.0.1 and drives it in the system's headless Chromium
// through the DevTools protocol (puppeteer-core; it never fetches a browser of its own).
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

export const SCREEN_WIDTH = 320;
export const SCREEN_HEIGHT = 200;

const SERVER = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../web/serve.py');

// The site's directory served by the page's own server (web/serve.py) on a free loopback port.
export async function serve(site) {
    const server = spawn('python3', ['-u', SERVER, '--port', '0', '--directory', site],
                         {stdio: ['ignore', 'pipe', 'pipe']});
    const port = await new Promise((resolve, reject) => {
        let said = '';
        const timer = setTimeout(() => reject(new Error('the web server did not start')), 10000);
        server.stdout.on('data', (chunk) => {
            said += chunk;
            const found = /port (\d+)/.exec(said);
            if (found) {
                clearTimeout(timer);
                resolve(Number(found[1]));
            }
        });
        server.on('exit', (code) => reject(new Error('the web server ended: ' + code)));
    });
    server.stderr.resume(); // the request log
    return {url: `http://127.0.0.1:${port}/`, close: () => server.kill()};
}

export async function launchBrowser(extraArgs = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmaro-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.VELMARO_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args: [
            '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--autoplay-policy=no-user-gesture-required', ...extraArgs,
        ],
    });
    return {
        browser,
        close: async () => {
            await browser.close();
            fs.rmSync(profile, {recursive: true, force: true});
        },
    };
}

// A page 960 x 760: the game's canvas is 960 x 720 above the page's bar, three page pixels to a
// screen pixel across and 3.6 down.
export async function openGame(browser, url) {
    const page = await browser.newPage();
    page.on('pageerror', (error) => console.log('page error:', error.message));
    await page.setViewport({width: 960, height: 760});
    await page.goto(url);
    return page;
}

// The page point over the middle of screen pixel (x, y).
export async function pagePoint(page, x, y) {
    const box = await page.$eval('#screen', (canvas) => {
        const r = canvas.getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
    return {
        x: box.left + (x + 0.5) * box.width / SCREEN_WIDTH,
        y: box.top + (y + 0.5) * box.height / SCREEN_HEIGHT,
    };
}

// How many pixels of the game's screen, as the page shows it scaled back to 320 x 200, differ
// from `expected` (320 x 200 RGBA). Each screen pixel is read where the canvas shows it
// unblended: at the canvas pixel nearest the middle of its block in the whole-multiple
// enlargement that the scaling smooths down from.
export async function framePixelsDiffering(page, expected) {
    return page.evaluate((encoded, sourceWidth, sourceHeight) => {
        const canvas = document.getElementById('screen');
        const width = canvas.width, height = canvas.height;
        // The canvas pixels that show each screen pixel's middle, along one axis.
        const middles = (source, view) => {
            const multiple = Math.ceil(view / source), enlarged = source * multiple;
            return Array.from({length: source}, (_, i) => Math.round(
                (i * multiple + (multiple - 1) / 2 + 0.5) * view / enlarged - 0.5));
        };
        const columns = middles(sourceWidth, width), rows = middles(sourceHeight, height);
        const want = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
        const have = canvas.getContext('2d').getImageData(0, 0, width, height).data;
        let differing = 0;
        for (let y = 0; y < sourceHeight; ++y) {
            for (let x = 0; x < sourceWidth; ++x) {
                const i = (y * sourceWidth + x) * 4, j = (rows[y] * width + columns[x]) * 4;
                if (want[i] !== have[j] || want[i + 1] !== have[j + 1] || want[i + 2] !== have[j + 2])
                    ++differing;
            }
        }
        return differing;
    }, Buffer.from(expected).toString('base64'), SCREEN_WIDTH, SCREEN_HEIGHT);
}

// Waits until the frame equals `expected`; answers the differing pixels of the last look
// (0 when it matched in time).
export async function waitForFrame(page, expected, timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const differing = await framePixelsDiffering(page, expected);
        if (differing === 0 || Date.now() > deadline) return differing;
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// Clock ticks a second in /proc/PID/stat, on every Linux system.
const USER_HZ = 100;

// What the browser and every process it started have used so far: CPU time (user + system,
// seconds), and wake-ups (the times any of their threads went to sleep and was woken again:
// voluntary context switches). Wake-ups do not depend on what else the machine runs.
export function browserUsage(browser) {
    const root = browser.process().pid;
    const children = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        let stat;
        try {
            stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        } catch {
            continue;
        }
        // The command name may hold spaces and brackets: fields count from its closing one.
        const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
        if (!children.has(parent)) children.set(parent, []);
        children.get(parent).push(Number(entry));
    }
    let ticks = 0, wakeups = 0;
    const pending = [root];
    while (pending.length) {
        const pid = pending.pop();
        let threads = [];
        try {
            threads = fs.readdirSync(`/proc/${pid}/task`);
        } catch {
            continue; // ended meanwhile
        }
        for (const tid of threads) {
            try {
                const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
                const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
                ticks += Number(fields[11]) + Number(fields[12]);
                const status = fs.readFileSync(`/proc/${pid}/task/${tid}/status`, 'utf8');
                wakeups += Number(/^voluntary_ctxt_switches:\s*(\d+)/m.exec(status)[1]);
            } catch {
                continue;
            }
        }
        pending.push(...(children.get(pid) || []));
    }
    return {cpuSeconds: ticks / USER_HZ, wakeups};
}

// Long enough for the program to see the button down in one of its mouse reads.
const BUTTON_HELD_MS = 150;

// A step of scenario.txt that is the player's input: key, type, click or hover.
export async function playInput(page, step) {
    const [first, second] = step.args;
    switch (step.verb) {
    case 'key':
        for (let i = 0; i < Number(second || 1); ++i) await page.keyboard.press(first);
        return;
    case 'type':
        await page.keyboard.type(first);
        return;
    case 'click':
    case 'hover': {
        const point = await pagePoint(page, Number(first), Number(second));
        await page.mouse.move(point.x, point.y);
        if (step.verb === 'click') {
            await page.mouse.down();
            await new Promise((resolve) => setTimeout(resolve, BUTTON_HELD_MS));
            await page.mouse.up();
        }
        return;
    }
    default:
        throw new Error('not an input step: ' + step.line);
    }
}

// One line of scenario.txt as a step: {verb, args}.
export function readScenario(file) {
    return fs.readFileSync(file, 'utf8').split('\n')
        .map((line) => line.trim())
        .filter((line) => line && !line.startsWith('#'))
        .map((line) => {
            const [verb, ...args] = line.split(/\s+/);
            return {verb, args, line};
        });
}
