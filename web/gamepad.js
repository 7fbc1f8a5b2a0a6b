// Game pads through the Gamepad API: while one is connected, the page reads it at each frame it
// draws and hands the game each change of a button or a stick, by the standard layout's numbers
// (buttons 0 A, 1 B, 2 X, 3 Y, 4 and 5 the shoulders, 6 and 7 the triggers, 8 Back, 9 Start,
// 12 to 15 the pad's up, down, left, right; axes 0 to 3 the two sticks). A pad whose browser
// knows no standard layout for it is left alone: its numbers could mean anything.
//
// A browser looks for pads many times a second for as long as a page listens for them, which
// costs an idle page more than all the rest of it: the page listens only for LISTEN_MS after it
// opens, is shown again or is used (a key, a click, a tap), and for as long as a pad is there.
// A pad connected while the page idles is found at the next key, click or return to the page.
const LISTEN_MS = 20000;

// A stick's change smaller than this is the stick's own noise.
const AXIS_STEP = 0.02;

// button(index, pressed) and axis(index, value) hand the game a change.
export function watchGamepads({button, axis}) {
    if (!navigator.getGamepads) return;
    const seen = new Map(); // pad index -> {buttons, axes} as last handed on
    let reading = false;
    let listening = false;
    let quiet = null;

    function read() {
        const pads = [...navigator.getGamepads()].filter((pad) => pad && pad.connected);
        for (const pad of pads) {
            if (pad.mapping !== 'standard') continue;
            let last = seen.get(pad.index);
            if (!last) {
                last = {buttons: [], axes: []};
                seen.set(pad.index, last);
            }
            pad.buttons.forEach((state, i) => {
                if (state.pressed !== (last.buttons[i] || false)) {
                    last.buttons[i] = state.pressed;
                    button(i, state.pressed);
                }
            });
            pad.axes.slice(0, 4).forEach((value, i) => {
                const was = last.axes[i] || 0;
                if (Math.abs(value - was) >= AXIS_STEP || (value === 0 && was !== 0)) {
                    last.axes[i] = value;
                    axis(i, value);
                }
            });
        }
        reading = pads.length > 0;
        if (reading) requestAnimationFrame(read);
        else listen();
    }

    function connected() {
        if (!reading) {
            reading = true;
            requestAnimationFrame(read);
        }
    }

    function disconnected(event) {
        const last = seen.get(event.gamepad.index);
        // What it held is let go, its sticks back in the middle.
        if (last) {
            last.buttons.forEach((pressed, i) => pressed && button(i, false));
            last.axes.forEach((value, i) => value !== 0 && axis(i, 0));
        }
        seen.delete(event.gamepad.index);
    }

    function stopListening() {
        if (reading) return;
        window.removeEventListener('gamepadconnected', connected);
        window.removeEventListener('gamepaddisconnected', disconnected);
        listening = false;
    }

    function listen() {
        if (!listening) {
            window.addEventListener('gamepadconnected', connected);
            window.addEventListener('gamepaddisconnected', disconnected);
            listening = true;
        }
        clearTimeout(quiet);
        quiet = setTimeout(stopListening, LISTEN_MS);
    }

    for (const type of ['keydown', 'pointerdown', 'focus']) {
        window.addEventListener(type, listen, {capture: true, passive: true});
    }
    document.addEventListener('visibilitychange', () => document.hidden || listen());
    listen();
}
