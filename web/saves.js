// Saved captains in the browser's storage (IndexedDB under the program's user directory): kept
// after every change the program makes, listed in the bar with their port, date and ducats,
// downloaded, uploaded after the game's own save reader has read them, and deleted.
import {ask} from './ask.js';

// A save is 3246 bytes: anything this large is something else, and is never read in whole.
const MAX_UPLOAD_BYTES = 64 * 1024;

// Why an uploaded file is refused, after its name.
const REFUSALS = {
    'too-large': 'is too large to be a saved captain.',
    'not-a-save': 'is not a saved captain of this game.',
    newer: 'was saved by a newer version of the game, which this one cannot load.',
    damaged: 'is a saved captain, but it is damaged: the game cannot load it.',
};

// The game's name for an uploaded file: NAME.SAV, up to eight letters or digits in upper case,
// without the number a browser adds to a second download ("HELENA (1).SAV", "HELENA-1.sav");
// null when the name is not of that form.
function gameFileName(uploaded) {
    const parts = /^(.*?)(?:\s*\(\d+\)|-\d+)?\.sav$/i.exec(uploaded.trim());
    return parts && /^[a-z0-9]{1,8}$/i.test(parts[1]) ? parts[1].toUpperCase() + '.SAV' : null;
}

// describe(info) for the bar and the questions: "HELENA, VENICE, 03.06.1488, 1,200 ducats".
function describe(info) {
    return `${info.captain}, ${info.port}, ${info.date}, ${info.ducats.toLocaleString('en')} ducats`;
}

// readSave(bytes) answers the game's reading of a save file ({verdict, captain, port, date,
// ducats, fileName}), or null once the program can no longer answer.
export function makeSaves({notice, readSave}) {
    const list = document.getElementById('saves');
    const download = document.getElementById('download');
    const remove = document.getElementById('delete');
    const upload = document.getElementById('upload');
    const uploadFile = document.getElementById('upload-file');
    let directory = null;
    let storing = false, storeAgain = false, persistAsked = false;

    const FS = () => window.Module.FS;
    const path = (name) => directory + '/' + name;

    function names() {
        if (!directory) return [];
        return FS().readdir(directory).filter((name) => /\.SAV$/i.test(name)).sort();
    }

    // The stored file of that name whatever its case, or null.
    function storedName(name) {
        return names().find((stored) => stored.toUpperCase() === name.toUpperCase()) || null;
    }

    function read(name) {
        return readSave(FS().readFile(path(name)));
    }

    function listSaves() {
        const chosen = list.value;
        const options = names().map((name) => {
            const info = read(name);
            let text = name;
            if (info && info.verdict === 'readable') {
                text = describe(info) + (info.fileName === name ? '' : ` (${name})`);
            } else if (info) {
                text = `${name}: cannot be loaded`;
            }
            return new Option(text, name);
        });
        list.replaceChildren(...options);
        if (options.some((option) => option.value === chosen)) list.value = chosen;
        list.disabled = download.disabled = remove.disabled = options.length === 0;
    }

    function openUserDirectory(where) {
        FS().mkdirTree(where);
        FS().mount(FS().filesystems.IDBFS, {}, where);
        directory = where;
        return new Promise((resolve) => {
            FS().syncfs(true, (error) => {
                if (error) notice.say('The browser keeps no files for this page: saved games ' +
                                      'last only until it is closed.');
                listSaves();
                resolve();
            });
        });
    }

    // Writes the user directory back to the browser's storage: one store at a time, and one
    // more if changes came meanwhile. The first store asks the browser to keep the page's
    // storage even when space runs short.
    function storeFiles() {
        listSaves();
        if (!persistAsked && navigator.storage && navigator.storage.persist) {
            persistAsked = true;
            navigator.storage.persist().catch(() => {});
        }
        if (storing) {
            storeAgain = true;
            return;
        }
        storing = true;
        FS().syncfs(false, (error) => {
            storing = false;
            // A file the program removed while this store ran (a save's temporary file) fails
            // it; the store that follows, already asked for, takes the files as they are now.
            if (error && !storeAgain) {
                notice.say('The browser could not store the saved game: ' + error);
            }
            if (storeAgain) {
                storeAgain = false;
                storeFiles();
            }
        });
    }

    // A name of the same form that is not taken: HELENA1.SAV, HELENA2.SAV, ...
    function freeName(name) {
        const base = name.replace(/\.SAV$/, '');
        for (let n = 1; ; ++n) {
            const candidate = base.slice(0, 8 - String(n).length) + n + '.SAV';
            if (!storedName(candidate)) return candidate;
        }
    }

    async function take(file) {
        if (file.size > MAX_UPLOAD_BYTES) {
            notice.say(`"${file.name}" ${REFUSALS['too-large']}`);
            return;
        }
        const bytes = new Uint8Array(await file.arrayBuffer());
        const info = readSave(bytes);
        if (!info) {
            notice.say('The game has stopped: reload the page to upload a saved captain.');
            return;
        }
        if (info.verdict !== 'readable') {
            notice.say(`"${file.name}" ${REFUSALS[info.verdict]}`);
            return;
        }
        let name = gameFileName(file.name) || info.fileName;
        const existing = storedName(name);
        if (existing) {
            const here = read(existing);
            const answer = await ask(
                `${existing} is already here` +
                    (here && here.verdict === 'readable' ? ` (${describe(here)})` : '') +
                    `. Replace it with the uploaded captain (${describe(info)})?`,
                [
                    {label: 'Replace', value: 'replace'},
                    {label: 'Keep both', value: 'both'},
                    {label: 'Cancel', value: 'cancel', safe: true},
                ]);
            if (answer === 'both') {
                name = freeName(name);
            } else if (answer === 'replace') {
                name = existing;
            } else {
                notice.say('Nothing was uploaded.');
                return;
            }
        }
        FS().writeFile(path(name), bytes);
        storeFiles();
        list.value = name;
        notice.say(`${info.captain} is here as ${name}: choose LOAD GAME in the main menu.`);
    }

    async function deleteChosen() {
        const name = list.value;
        if (!name) return;
        const info = read(name);
        const what = info && info.verdict === 'readable' ? `${name} (${describe(info)})` : name;
        const answer = await ask(`Delete ${what}? It cannot be undone: download it first to keep ` +
                                 'a copy.', [
            {label: 'Delete', value: 'delete'},
            {label: 'Cancel', value: 'cancel', safe: true},
        ]);
        if (answer !== 'delete' || !storedName(name)) return;
        FS().unlink(path(name));
        storeFiles();
        notice.say(`${name} was deleted.`);
    }

    function save(name) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([FS().readFile(path(name))],
                                                 {type: 'application/octet-stream'}));
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 0);
    }

    // A button clicked with the pointer gives the keys back to the game; one pressed from the
    // keyboard keeps them in the bar.
    function onClick(button, action) {
        button.addEventListener('click', (event) => {
            if (event.detail > 0) button.blur();
            action();
        });
    }
    onClick(download, () => list.value && save(list.value));
    onClick(remove, deleteChosen);
    onClick(upload, () => uploadFile.click());
    uploadFile.addEventListener('change', () => {
        const file = uploadFile.files[0];
        uploadFile.value = '';
        if (!file || !directory) return;
        take(file).catch((error) => notice.say('The saved captain could not be uploaded: ' +
                                               error.message));
    });

    return {
        openUserDirectory,
        storeFiles,
        onClick,
        // For the tests: whether files are still being stored.
        storing: () => storing || storeAgain,
    };
}
