// The page around the game: draws the frames the program shows, hands it the keyboard and the
// mouse, plays its sound, keeps its files in the browser's storage, and loads it all with a
// progress display. The program calls Module.page (platform/frontends/web_frontend.cpp).
'use strict';

(function () {
    const game = document.getElementById('game');
    const screen = document.getElementById('screen');
    const context = screen.getContext('2d');
    const overlay = document.getElementById('overlay');
    const overlayText = document.getElementById('overlay-text');
    const progress = document.getElementById('progress');
    const notice = document.getElementById('notice');
    const saves = document.getElementById('saves');
    const download = document.getElementById('download');
    const upload = document.getElementById('upload');
    const uploadFile = document.getElementById('upload-file');

    // The program has shown its first picture and not ended.
    let running = false;

    function say(text) {
        notice.textContent = text;
        notice.hidden = !text;
    }

    function cover(text) {
        overlayText.textContent = text;
        overlay.hidden = false;
    }

    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        progress.hidden = true;
        cover('This browser cannot run WebAssembly, which the game needs. ' +
              'Open the page in a current Firefox, Chrome, Edge or Safari with WebAssembly ' +
              'enabled.');
        return;
    }

    // ---- Picture ---------------------------------------------------------------------------

    // The program scales its screen onto the canvas itself (as in its window) and sends the
    // parts it changed; the canvas is laid out at 4:3 by the style sheet, its pixels follow the
    // device's.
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
    new ResizeObserver(fitScreen).observe(screen);
    window.addEventListener('resize', fitScreen);

    // The program's picture of the whole canvas (bytes red, green, blue, alpha), of which the
    // rectangle x, y, w, h is new.
    function paint(rgba, width, height, x, y, w, h) {
        if (screen.width !== width || screen.height !== height) return; // redrawn whole soon
        const image = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset,
                                                          rgba.length), width, height);
        context.putImageData(image, 0, 0, x, y, w, h);
        if (!running) {
            running = true;
            overlay.hidden = true;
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

    // ---- Waiting ---------------------------------------------------------------------------

    // The program's idle waits end at their time or at the next input, whichever is first.
    let wake = null;
    const yieldChannel = new MessageChannel();
    yieldChannel.port1.onmessage = () => wakeProgram();

    function wakeProgram() {
        if (wake) wake();
    }

    function wait(ms) {
        feedSound(WAIT_LOW);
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

    // ---- Keyboard and mouse ----------------------------------------------------------------

    function passKey(event) {
        const altGraph = event.getModifierState && event.getModifierState('AltGraph');
        const key = event.key || '';
        const size = Module.lengthBytesUTF8(key) + 1;
        const text = Module._malloc(size);
        Module.stringToUTF8(key, text, size);
        const taken = Module._velmaro_key(text, event.ctrlKey && !altGraph ? 1 : 0,
                                          event.altKey && !altGraph ? 1 : 0);
        Module._free(text);
        return taken !== 0;
    }

    // Shift, Ctrl, Alt and Caps Lock as the event had them: the game reads them as the PC's
    // shift flags (a Shift+click trades more on the market).
    function passModifiers(event) {
        if (!running) return;
        const caps = event.getModifierState && event.getModifierState('CapsLock');
        Module._velmaro_modifiers(event.shiftKey ? 1 : 0, event.ctrlKey ? 1 : 0,
                                  event.altKey ? 1 : 0, caps ? 1 : 0);
    }

    window.addEventListener('keyup', passModifiers);
    window.addEventListener('keydown', (event) => {
        startSound();
        const target = event.target;
        if (target && (target.tagName === 'INPUT' || target.tagName === 'SELECT')) return;
        passModifiers(event);
        if (event.key === 'Enter' && event.altKey) {
            event.preventDefault();
            if (!event.repeat) toggleFullScreen();
            return;
        }
        // The system's and the browser's own shortcuts (Cmd, Ctrl+R, ...) keep working; the game
        // still sees the Ctrl and Alt ones, as in its window.
        if (!running || event.metaKey || !passKey(event)) return;
        if (!event.ctrlKey && !event.altKey) event.preventDefault();
        wakeProgram();
    });

    function passPointer(event) {
        if (!running) return;
        passModifiers(event);
        Module._velmaro_pointer(Math.round(event.offsetX), Math.round(event.offsetY),
                                screen.clientWidth, screen.clientHeight, event.buttons);
        wakeProgram();
    }
    screen.addEventListener('pointermove', passPointer);
    screen.addEventListener('pointerdown', (event) => {
        startSound();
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

    function toggleFullScreen() {
        if (document.fullscreenElement) document.exitFullscreen();
        else if (game.requestFullscreen) game.requestFullscreen();
    }
    document.getElementById('full-screen').addEventListener('click', (event) => {
        event.currentTarget.blur();
        toggleFullScreen();
    });

    // ---- Sound -----------------------------------------------------------------------------

    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    let audio = null;
    try {
        // Output buffers for playback rather than for low latency: the browser's audio threads
        // wake a few dozen times a second, as the window's device with its 40 ms buffers does.
        if (AudioContextClass) audio = new AudioContextClass({latencyHint: 'playback'});
    } catch (error) {
        audio = null;
    }
    if (!audio) say('Sound is unavailable in this browser: the game plays silently.');

    // The machine's sound plays as a chain of buffers of BLOCK_S each, scheduled back to back
    // on the audio clock, so no code of the page runs on the browser's audio thread. Each buffer
    // is one pull of the machine's mixed output, as the window's audio device makes them, so the
    // browser hears what the window plays. Most pulls ride on the program's own wake-ups: when
    // it is about to wait and less than WAIT_LOW buffers are left to play. A timer of the page's,
    // due when TIMER_LOW are left, covers the rest and the program's longer sleeps.
    const BLOCK_S = 0.04, WAIT_LOW = 1.5, TIMER_LOW = 1;
    const START_SOUND = 'Click or press a key to start the sound.';
    let soundOn = false;
    let chainEnd = 0; // the audio clock's frame where the chain's last buffer ends
    let soundTimer = null;

    function feedSound(lowBlocks) {
        if (!soundOn || audio.state !== 'running') return;
        const rate = audio.sampleRate, block = Math.round(BLOCK_S * rate);
        const now = Math.ceil(audio.currentTime * rate);
        // A chain that ran dry starts again a little after now.
        if (chainEnd < now) chainEnd = now + (block >> 2);
        if (chainEnd - now < lowBlocks * block) {
            // The timer is set again for the longer chain: it fires only when waits fall short.
            clearTimeout(soundTimer);
            soundTimer = null;
            const at = Module._velmaro_pull_audio(block) >> 2;
            const buffer = audio.createBuffer(1, block, rate);
            buffer.copyToChannel(Module.HEAPF32.subarray(at, at + block), 0);
            const source = audio.createBufferSource();
            source.buffer = buffer;
            source.connect(audio.destination);
            source.start(chainEnd / rate);
            chainEnd += block;
        }
        if (soundTimer === null) {
            const due = (chainEnd - TIMER_LOW * block - now) / rate * 1000;
            soundTimer = setTimeout(() => {
                soundTimer = null;
                feedSound(TIMER_LOW);
            }, Math.max(1, Math.ceil(due)));
        }
    }

    // Browsers start sound only after the player has clicked or typed on the page.
    function startSound() {
        if (audio && audio.state !== 'running') audio.resume();
    }

    function startAudio() {
        soundOn = true;
        audio.addEventListener('statechange', () => {
            if (audio.state !== 'running') return;
            if (notice.textContent === START_SOUND) say('');
            feedSound(WAIT_LOW);
        });
        // Called as the program makes its first sound: the chain starts once it is back.
        if (audio.state === 'running') setTimeout(() => feedSound(WAIT_LOW), 0);
        else say(START_SOUND);
    }

    // ---- Files -----------------------------------------------------------------------------

    // Saves and settings live in the browser's storage (IndexedDB), written back after every
    // change the program makes; one store at a time, and one more if changes came meanwhile.
    let userDirectory = null;
    let storing = false, storeAgain = false;

    function openUserDirectory(path) {
        const FS = Module.FS;
        FS.mkdirTree(path);
        FS.mount(FS.filesystems.IDBFS, {}, path);
        userDirectory = path;
        return new Promise((resolve) => {
            FS.syncfs(true, (error) => {
                if (error) say('The browser keeps no files for this page: saved games last ' +
                               'only until it is closed.');
                listSaves();
                resolve();
            });
        });
    }

    function storeFiles() {
        listSaves();
        if (storing) {
            storeAgain = true;
            return;
        }
        storing = true;
        Module.FS.syncfs(false, (error) => {
            storing = false;
            // A file the program removed while this store ran (a save's temporary file) fails
            // it; the store that follows, already asked for, takes the files as they are now.
            if (error && !storeAgain) say('The browser could not store the saved game: ' + error);
            if (storeAgain) {
                storeAgain = false;
                storeFiles();
            }
        });
    }

    function saveNames() {
        if (!userDirectory) return [];
        return Module.FS.readdir(userDirectory).filter((name) => /\.SAV$/i.test(name)).sort();
    }

    function listSaves() {
        const names = saveNames();
        const chosen = saves.value;
        saves.replaceChildren(...names.map((name) => new Option(name, name)));
        if (names.includes(chosen)) saves.value = chosen;
        saves.disabled = download.disabled = names.length === 0;
    }

    download.addEventListener('click', (event) => {
        event.currentTarget.blur();
        const name = saves.value;
        if (!name) return;
        const bytes = Module.FS.readFile(userDirectory + '/' + name);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 0);
    });

    upload.addEventListener('click', (event) => {
        event.currentTarget.blur();
        uploadFile.click();
    });
    uploadFile.addEventListener('change', async () => {
        const file = uploadFile.files[0];
        uploadFile.value = '';
        if (!file || !userDirectory) return;
        // The game's own save names: up to eight letters or digits, then .SAV.
        const name = file.name.toUpperCase();
        if (!/^[A-Z0-9]{1,8}\.SAV$/.test(name)) {
            say('"' + file.name + '" is not a saved captain: those are named like MARCO.SAV.');
            return;
        }
        Module.FS.writeFile(userDirectory + '/' + name, new Uint8Array(await file.arrayBuffer()));
        storeFiles();
        say(name + ' is here: choose LOAD GAME in the main menu.');
    });

    // ---- The program -----------------------------------------------------------------------

    function stopped(what) {
        running = false;
        progress.hidden = true;
        cover('The game stopped because of an error: ' + what + '. Reload the page to start ' +
              'it again; saved captains are kept.');
    }
    // What the program could not handle ends it, as its own error would.
    window.addEventListener('error', (event) => stopped(event.message));
    window.addEventListener('unhandledrejection', (event) => stopped(event.reason));

    function ended() {
        running = false;
        progress.hidden = true;
        cover('The game has ended. Reload the page to play again.');
    }

    window.Module = {
        page: {
            setTitle: (title) => { document.title = title; },
            setIcon, paint, wait, openUserDirectory, storeFiles, startAudio, bell, ended,
            audioRate: () => (audio ? audio.sampleRate : 0),
            canvasWidth: () => screen.width,
            canvasHeight: () => screen.height,
            writeText: (text) => console.log(text),
            // For the tests: whether files are still being stored.
            storing: () => storing || storeAgain,
        },
        // Where the game's files are: the data pack, and the browser's storage over it.
        arguments: ['--data', '/data', '--user-dir', '/velmaro'],
        // Loading: the data pack reports its bytes, then the program starts.
        setStatus(text) {
            const parts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
            if (parts) {
                progress.max = Number(parts[2]);
                progress.value = Number(parts[1]);
                overlayText.textContent = 'Loading the game: ' +
                    Math.floor(100 * parts[1] / parts[2]) + ' %';
            } else if (text) {
                overlayText.textContent = text.replace(/\.\.\.$/, '…');
            }
        },
        onAbort: stopped,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
    };

    // The data pack's loader must come before the program.
    for (const source of ['velmaro-data.js', 'velmaro.js']) {
        const script = document.createElement('script');
        script.src = source;
        script.async = false;
        script.onerror = () => cover('The game could not be loaded from the server (' + source +
                                     '). Reload the page to try again.');
        document.body.appendChild(script);
    }
})();
