// The player's keys: the keyboard (the game's, unless the bar or a question has the focus), the
// touch keys on a touch screen, and the device's own keyboard through an unseen text field.
import {asking} from './ask.js';

// A held arrow key repeats, as a held key of the keyboard does.
const REPEAT_DELAY_MS = 400, REPEAT_MS = 90;
// What the unseen text field holds between keys: deleting it is a Backspace, even where the
// device's keyboard sends no key for it.
const TYPE_IN_REST = '  ';

// press(key, ctrl, alt) hands a key, as KeyboardEvent.key names it, to the game and answers
// whether the game took it; modifiers(event) hands it the shift keys as the event has them.
export function makeKeys({press, modifiers, toggleFullScreen}) {
    const root = document.documentElement;
    const screen = document.getElementById('screen');
    const bar = document.getElementById('bar');
    const typeIn = document.getElementById('type-in');

    // A touch screen: the touch keys show from the start where the main pointer is a finger,
    // and from the first touch elsewhere.
    const showTouchKeys = () => root.classList.add('touch');
    if (window.matchMedia('(pointer: coarse)').matches) showTouchKeys();
    window.addEventListener('touchstart', showTouchKeys, {once: true, passive: true, capture: true});

    // The game has the keys unless the player is in the bar or answering the page's question.
    function gameHasKeys() {
        const focus = document.activeElement;
        return !asking() &&
               (!focus || focus === document.body || focus === root || focus === screen ||
                focus === typeIn);
    }

    function toBar() {
        const first = bar.querySelector('select:enabled, button:enabled');
        if (first) first.focus();
    }

    // Keys back to the game (a click on the game does the same).
    function toGame() {
        const focus = document.activeElement;
        if (focus && focus !== typeIn && bar.contains(focus)) focus.blur();
    }

    window.addEventListener('keydown', (event) => {
        const plain = !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
        if (event.key === 'Enter' && event.altKey) {
            event.preventDefault();
            if (!event.repeat) toggleFullScreen();
            return;
        }
        // F10 goes to the bar and back, as to a window's menu bar; Esc leaves it too.
        if (event.key === 'F10' && plain) {
            event.preventDefault();
            if (gameHasKeys()) toBar();
            else toGame();
            return;
        }
        if (!gameHasKeys()) {
            if (event.key === 'Escape' && bar.contains(document.activeElement)) {
                event.preventDefault();
                toGame();
            }
            return;
        }
        modifiers(event);
        // A device's keyboard may name no key while it composes: the text comes as input.
        if (event.target === typeIn &&
            (event.isComposing || event.key === 'Unidentified' || event.key === 'Process')) return;
        // The system's and the browser's own shortcuts (Cmd, Ctrl+R, ...) keep working; the game
        // still sees the Ctrl and Alt ones, as in its window.
        const altGraph = event.getModifierState && event.getModifierState('AltGraph');
        if (event.metaKey ||
            !press(event.key || '', event.ctrlKey && !altGraph, event.altKey && !altGraph)) return;
        if (!event.ctrlKey && !event.altKey) event.preventDefault();
    });

    window.addEventListener('keyup', (event) => gameHasKeys() && modifiers(event));

    // ---- The device's keyboard ------------------------------------------------------------

    let typed = TYPE_IN_REST;
    function restTypeIn() {
        typeIn.value = typed = TYPE_IN_REST;
    }
    restTypeIn();
    // What the field gained since the last input is typed, what it lost is taken back with
    // Backspace (a word the keyboard corrects while it composes is retyped).
    typeIn.addEventListener('input', (event) => {
        const value = typeIn.value;
        let same = 0;
        while (same < typed.length && same < value.length && typed[same] === value[same]) ++same;
        for (let i = same; i < typed.length; ++i) press('Backspace', false, false);
        for (const c of value.slice(same)) press(c === '\n' ? 'Enter' : c, false, false);
        typed = value;
        if (!event.isComposing) restTypeIn();
    });
    typeIn.addEventListener('compositionend', restTypeIn);

    // ---- Touch keys -----------------------------------------------------------------------

    for (const button of document.querySelectorAll('.touch-keys button')) {
        // The touch keys never take the focus: the device's keyboard stays open.
        button.addEventListener('pointerdown', (event) => event.preventDefault());
        button.addEventListener('mousedown', (event) => event.preventDefault());
    }
    document.querySelector('[data-action="keyboard"]').addEventListener('click', () => {
        if (document.activeElement === typeIn) {
            typeIn.blur();
        } else {
            restTypeIn();
            typeIn.focus();
        }
    });
    for (const button of document.querySelectorAll('[data-key]')) {
        const key = button.dataset.key;
        let repeat = null;
        const release = () => {
            clearTimeout(repeat);
            repeat = null;
            button.classList.remove('held');
        };
        const again = (ms) => {
            repeat = setTimeout(() => {
                press(key, false, false);
                again(REPEAT_MS);
            }, ms);
        };
        button.addEventListener('pointerdown', (event) => {
            if (event.button !== 0) return;
            release();
            press(key, false, false);
            button.classList.add('held');
            if (key.startsWith('Arrow')) again(REPEAT_DELAY_MS);
        });
        for (const end of ['pointerup', 'pointercancel', 'pointerleave'])
            button.addEventListener(end, release);
    }

    return {toGame};
}
