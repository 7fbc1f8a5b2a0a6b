// The machine's sound through Web Audio. The audio context is made at the player's first click
// or key (browsers start sound only then, and making it costs the first frame a good part of a
// second), suspended while the page is hidden and resumed when it is shown again.

// The machine renders at the window's rate; a context at another rate resamples.
export const SOUND_RATE = 48000;

// The machine's sound plays as a chain of buffers of BLOCK_S each, scheduled back to back on
// the audio clock, so no code of the page runs on the browser's audio thread. Each buffer is
// one pull of the machine's mixed output, as the window's audio device pulls its own. Most pulls ride on the program's own wake-ups: when it
// is about to wait and less than WAIT_LOW buffers are left to play. A timer of the page's, due
// when TIMER_LOW are left, covers the rest and the program's longer sleeps.
//
// Long buffers, on the page's side and the browser's, cost an idle page with music about half of
// what 40 ms ones do (each buffer costs the page and the browser's audio threads alike, whatever
// its length), for sound effects heard a few tenths of a second after the click rather than one.
const BLOCK_S = 0.1, WAIT_LOW = 2, TIMER_LOW = 1.5;
const BLOCK = Math.round(BLOCK_S * SOUND_RATE);
// The output buffers the browser is asked for, in seconds; the chain stays ahead of them.
const LATENCY_HINT = 0.1;

const START_SOUND = 'Click, tap or press a key to start the sound.';

// pull(frames) answers where the machine's next `frames` samples (mono, -1..1) are in `heap()`.
export function makeSound({notice, pull, heap}) {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    let audio = null;
    let soundOn = false; // the program has made its first sound
    let hiddenPause = false; // suspended by the page because it was hidden
    let chainEnd = 0; // the audio clock's time (s) where the chain's last buffer ends
    let timer = null;

    if (!AudioContextClass) notice.say('Sound is unavailable in this browser: the game plays silently.');

    function running() {
        return soundOn && audio !== null && audio.state === 'running';
    }

    function feed(lowBlocks) {
        if (!running()) return;
        const now = audio.currentTime;
        // A chain that ran dry starts again a little after now.
        if (chainEnd < now) chainEnd = now + BLOCK_S / 4;
        if (chainEnd - now < lowBlocks * BLOCK_S) {
            // The timer is set again for the longer chain: it fires only when waits fall short.
            clearTimeout(timer);
            timer = null;
            const at = pull(BLOCK) >> 2;
            const buffer = audio.createBuffer(1, BLOCK, SOUND_RATE);
            buffer.copyToChannel(heap().subarray(at, at + BLOCK), 0);
            const source = audio.createBufferSource();
            source.buffer = buffer;
            source.connect(audio.destination);
            source.start(chainEnd);
            chainEnd += BLOCK / SOUND_RATE;
        }
        if (timer === null) {
            const due = (chainEnd - TIMER_LOW * BLOCK_S - now) * 1000;
            timer = setTimeout(() => {
                timer = null;
                feed(TIMER_LOW);
            }, Math.max(1, Math.ceil(due)));
        }
    }

    function resume() {
        audio.resume().catch(() => {});
    }

    // A click or a key of the player's: the moment a page may start its sound.
    function gesture() {
        if (!AudioContextClass || document.hidden) return;
        if (audio === null) {
            try {
                audio = new AudioContextClass({sampleRate: SOUND_RATE, latencyHint: LATENCY_HINT});
            } catch (error) {
                notice.say('Sound is unavailable in this browser: the game plays silently.');
                return;
            }
            audio.addEventListener('statechange', () => {
                if (!running()) return;
                if (notice.text() === START_SOUND) notice.say('');
                feed(WAIT_LOW);
            });
        }
        if (audio.state !== 'running') resume();
    }

    document.addEventListener('visibilitychange', () => {
        if (audio === null) return;
        if (document.hidden && audio.state === 'running') {
            hiddenPause = true;
            clearTimeout(timer);
            timer = null;
            audio.suspend();
        } else if (!document.hidden && hiddenPause) {
            hiddenPause = false;
            resume();
        }
    });

    return {
        gesture,
        // Before each wait of the program's.
        beforeWait: () => feed(WAIT_LOW),
        // What the machine is told its output rate is: none without Web Audio.
        rate: () => (AudioContextClass ? SOUND_RATE : 0),
        // The program's first sound: the chain starts once the context runs.
        start() {
            soundOn = true;
            if (running()) setTimeout(() => feed(WAIT_LOW), 0);
            else notice.say(START_SOUND);
        },
        // For the tests: the context's state, or "none" before the first click or key.
        state: () => (audio ? audio.state : 'none'),
    };
}
