// The page around the game: draws the frames the program shows, hands it the keyboard, the
// mouse, touches and game pads, plays its sound, keeps its files in the browser's storage, and
// loads it all with a progress display; once loaded it also works offline (service-worker.js).
// The program calls Module.page (platform/frontends/web_frontend.cpp).
import {watchGamepads} from './gamepad.js';
import {makeKeys} from './keys.js';
import {makeSaves} from './saves.js';
import {makeSound} from './sound.js';

const game = document.getElementById('game');
const screen = document.getElementById('screen');
const context = screen.getContext('2d');
const overlay = document.getElementById('overlay');
const overlayText = document.getElementById('overlay-text');
const overlayActions = document.getElementById('overlay-actions');
const playAgain = document.getElementById('play-again');
const progress = document.getElementById('progress');
const noticeLine = document.getElementById('notice');

const canRunWasm = typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';

// The program has shown its first picture; it is running from then until it ends or fails (a
// picture it paints after a failure leaves the page's message up).
let shown = false;
let running = false;
// The game has changes since its last save (it says so through Module.onUnsavedChanges).
let unsaved = false;

const notice = {
    say(text) {
        noticeLine.textContent = text;
        noticeLine.title = text;
        noticeLine.hidden = !text;
    },
    text: () => noticeLine.textContent,
};

function cover(text) {
    overlayText.textContent = text;
    overlay.hidden = false;
}

// The program is over: the overlay says why, with a button that starts the page again. The bar
// stays, so that saved captains can still be downloaded.
function over(text, button = 'Play again') {
    running = false;
    progress.hidden = true;
    cover(text);
    playAgain.textContent = button;
    overlayActions.hidden = false;
    playAgain.focus();
}
playAgain.addEventListener('click', () => window.location.reload());

// ---- Picture --------------------------------------------------------------------------------

// The program scales its screen onto the canvas itself (as in its window) and sends the parts it
// changed; the canvas is laid out at 4:3 by the style sheet, its pixels follow the device's.
function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(screen.clientWidth * ratio));
    const height = Math.max(1, Math.round(screen.clientHeight * ratio));
    if (screen.width !== width || screen.height !== height) {
        screen.width = width;
        screen.height = height;
        if (running) {
            Module._velmaro_canvas_changed();
            wakeProgram();
        }
    }
}

// The program's picture of the whole canvas (bytes red, green, blue, alpha), of which the
// rectangle x, y, w, h is new.
function paint(rgba, width, height, x, y, w, h) {
    if (screen.width !== width || screen.height !== height) return; // redrawn whole soon
    const image = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length),
                                width, height);
    context.putImageData(image, 0, 0, x, y, w, h);
    if (!shown) firstFrame();
}

function firstFrame() {
    shown = true;
    running = true;
    overlay.hidden = true;
    performance.mark('velmaro-first-frame');
    // Offline from the next visit on; registered now so that it never delays this one.
    if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('service-worker.js').catch(
            (error) => console.warn('The page will not work offline:', error));
    }
}

// The window's icon stands for the page in the browser's tabs.
function setIcon(argb, width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const image = new ImageData(width, height);
    for (let i = 0; i < argb.length; ++i) {
        const p = argb[i];
        image.data.set([p >>> 16 & 255, p >>> 8 & 255, p & 255, p >>> 24], i * 4);
    }
    canvas.getContext('2d').putImageData(image, 0, 0);
    document.querySelector('link[rel="icon"]').href = canvas.toDataURL('image/png');
}

// A key was lost (the keyboard buffer and the queue behind it were full): the screen's edge
// flashes briefly, where the window would ring the desktop's bell.
let bellTimer = null;
function bell() {
    game.classList.add('bell');
    clearTimeout(bellTimer);
    bellTimer = setTimeout(() => game.classList.remove('bell'), 150);
}

function toggleFullScreen() {
    // On a touch screen the touch keys come along.
    const whole = document.documentElement.classList.contains('touch') ? document.documentElement
                                                                        : game;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (whole.requestFullscreen) whole.requestFullscreen().catch(() => {});
}

// ---- Waiting --------------------------------------------------------------------------------

// The program's idle waits end at their time or at the next input, whichever is first.
let wake = null;
const yieldChannel = new MessageChannel();
yieldChannel.port1.onmessage = () => wakeProgram();

function wakeProgram() {
    if (wake) wake();
}

function wait(ms) {
    sound.beforeWait();
    return new Promise((resolve) => {
        let timer = null;
        const done = () => {
            if (wake !== done) return;
            wake = null;
            if (timer !== null) clearTimeout(timer);
            resolve();
        };
        wake = done;
        // A wait of nothing just lets the browser take its turn (timers would add 4 ms).
        // Timers count whole milliseconds: one that ended early would cost another wait.
        if (ms > 0) timer = setTimeout(done, Math.ceil(ms));
        else yieldChannel.port2.postMessage(0);
    });
}

// ---- Input ----------------------------------------------------------------------------------

// Hands the game a key as KeyboardEvent.key names it; answers whether the game took it.
function press(key, ctrl, alt) {
    if (!running) return false;
    const size = Module.lengthBytesUTF8(key) + 1;
    const text = Module._malloc(size);
    Module.stringToUTF8(key, text, size);
    const taken = Module._velmaro_key(text, ctrl ? 1 : 0, alt ? 1 : 0) !== 0;
    Module._free(text);
    if (taken) wakeProgram();
    return taken;
}

// Shift, Ctrl, Alt and Caps Lock as the event had them: the game reads them as the PC's shift
// flags (a Shift+click trades more on the market).
function passModifiers(event) {
    if (!running) return;
    const caps = event.getModifierState && event.getModifierState('CapsLock');
    Module._velmaro_modifiers(event.shiftKey ? 1 : 0, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0,
                              caps ? 1 : 0);
}

const sound = makeSound({
    notice,
    pull: (frames) => Module._velmaro_pull_audio(frames),
    heap: () => Module.HEAPF32,
});
// Every click, tap or key of the player's may start the sound.
for (const type of ['keydown', 'pointerdown', 'pointerup']) {
    window.addEventListener(type, sound.gesture, {capture: true, passive: true});
}
const keys = makeKeys({press, modifiers: passModifiers, toggleFullScreen});

function passPointer(event) {
    if (!running) return;
    passModifiers(event);
    Module._velmaro_pointer(Math.round(event.offsetX), Math.round(event.offsetY),
                            screen.clientWidth, screen.clientHeight, event.buttons);
    wakeProgram();
}
screen.addEventListener('pointermove', passPointer);
screen.addEventListener('pointerdown', (event) => {
    keys.toGame();
    screen.setPointerCapture(event.pointerId);
    event.preventDefault();
    passPointer(event);
});
screen.addEventListener('pointerup', passPointer);
screen.addEventListener('contextmenu', (event) => event.preventDefault());
window.addEventListener('blur', () => {
    if (!running) return;
    Module._velmaro_focus_lost();
    wakeProgram();
});

// The pad's C entry points come with the program's pad support; without them a pad does nothing.
function padCall(name, ...args) {
    if (!running || typeof Module[name] !== 'function') return;
    Module[name](...args);
    wakeProgram();
}
watchGamepads({
    button: (index, pressed) => padCall('_velmaro_pad_button', index, pressed ? 1 : 0),
    axis: (index, value) => padCall('_velmaro_pad_axis', index, value),
});

const saves = makeSaves({notice, readSave});
saves.onClick(document.getElementById('full-screen'), toggleFullScreen);

// ---- Saves as the game reads them -----------------------------------------------------------

// The game's own save reader (the code of LOAD GAME): {verdict, captain, port, date, ducats,
// fileName}, or null when the program has stopped and can no longer answer.
function readSave(bytes) {
    if (!Module.calledRun || !overlayActions.hidden) return null;
    const at = Module._malloc(Math.max(bytes.length, 1));
    try {
        Module.HEAPU8.set(bytes, at);
        const [verdict, captain, port, date, ducats, fileName] =
            Module.UTF8ToString(Module._velmaro_read_save(at, bytes.length)).split('\t');
        return {verdict, captain, port, date, ducats: Number(ducats), fileName};
    } catch (error) {
        return null;
    } finally {
        Module._free(at);
    }
}

// ---- The program ----------------------------------------------------------------------------

// The page's own files failed to arrive (index.html names this for its scripts).
window.loadFailed = () => over('The game could not be loaded. Check the connection and try again.',
                               'Try again');

function stopped(what) {
    // The first error says it; without WebAssembly the page has said why already.
    if (!overlayActions.hidden || !canRunWasm) return;
    console.error('The game stopped:', what);
    over('Something went wrong and the game had to stop. Your saved captains are safe: the bar ' +
         'below still downloads them.');
}
// What the program could not handle ends it, as its own error would.
window.addEventListener('error', (event) => stopped(event.message));
window.addEventListener('unhandledrejection', (event) => stopped(event.reason));

window.addEventListener('beforeunload', (event) => {
    if (!running || !unsaved) return;
    event.preventDefault();
    event.returnValue = '';
});

window.Module = {
    page: {
        setTitle: (title) => {
            document.title = title;
        },
        setIcon,
        paint,
        wait,
        openUserDirectory: saves.openUserDirectory,
        storeFiles: saves.storeFiles,
        startAudio: sound.start,
        bell,
        ended: () => over('The voyage is over: the game has ended.'),
        audioRate: sound.rate,
        canvasWidth: () => screen.width,
        canvasHeight: () => screen.height,
        writeText: (text) => console.log(text),
        // For the tests: files still being stored, the sound's state.
        storing: saves.storing,
        soundState: sound.state,
    },
    onUnsavedChanges: (flag) => {
        unsaved = Boolean(flag);
    },
    // Where the game's files are: the data pack, and the browser's storage over it.
    arguments: ['--data', '/data', '--user-dir', '/velmaro'],
    // Loading: the data pack reports its bytes, then the program starts. A server that
    // compresses the pack gives its compressed size, which the bytes received soon pass: the
    // bar then only says that loading goes on.
    setStatus(text) {
        if (!canRunWasm) return;
        const parts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
        if (parts && Number(parts[1]) <= Number(parts[2])) {
            progress.max = Number(parts[2]);
            progress.value = Number(parts[1]);
            overlayText.textContent = 'Loading the game: ' +
                                      Math.floor(100 * parts[1] / parts[2]) + ' %';
        } else if (parts) {
            progress.removeAttribute('value');
            overlayText.textContent = 'Loading the game…';
        } else if (text) {
            overlayText.textContent = text.replace(/\.\.\.$/, '…');
        }
    },
    onAbort: stopped,
    // The program compiled while the page loaded (index.html), when the browser could.
    instantiateWasm(imports, ready) {
        const compiled = window.velmaroEarly.program;
        if (!compiled) return false;
        compiled.then((module) => WebAssembly.instantiate(module, imports)
                                      .then((instance) => ready(instance, module)))
            .catch((error) => stopped(error));
        return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
};

if (!canRunWasm) {
    progress.hidden = true;
    cover('This browser cannot run WebAssembly, which the game needs. Open the page in a ' +
          'current Firefox, Chrome, Edge or Safari with WebAssembly enabled.');
} else {
    new ResizeObserver(fitScreen).observe(screen);
    window.addEventListener('resize', fitScreen);
}
