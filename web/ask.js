// The page's own questions (replace a captain? delete one?), in a dialog over the page.
const dialog = document.getElementById('question');
const question = document.getElementById('question-text');
const answersRow = document.getElementById('question-answers');

// Shows `text` with a button for each answer ({label, value}; the one marked `safe` has the
// focus) and answers the value chosen, or null when the player closed the dialog with Esc.
export function ask(text, answers) {
    question.textContent = text;
    const buttons = answers.map((answer) => {
        const button = document.createElement('button');
        button.value = answer.value;
        button.textContent = answer.label;
        return button;
    });
    answersRow.replaceChildren(...buttons);
    dialog.returnValue = '';
    return new Promise((resolve) => {
        // Closing gives the focus back to where it was, and the keys with it: the bar when the
        // player was there with the keyboard, the game otherwise.
        dialog.addEventListener('close', () => resolve(dialog.returnValue || null), {once: true});
        dialog.showModal();
        const safe = answers.findIndex((answer) => answer.safe);
        if (safe >= 0) buttons[safe].focus();
    });
}

// Whether a question is open.
export function asking() {
    return dialog.open;
}
