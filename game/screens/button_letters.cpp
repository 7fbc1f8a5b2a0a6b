/*
 * Works out which letter presses which button of a screen. Buttons are taken in order: one with a
 * key in the screen's table keeps that key's letter, and one without any gets the first free
 * capital of its label. The resulting list can be searched by button or by pressed key.
 */
#include "button_letters.h"

namespace {

bool is_capital(uint8_t c) {
    return c >= 'A' && c <= 'Z';
}

// Looks through the whole key table as well as the letters given so far, so an added letter cannot
// clash with a key of a button that comes later.
bool taken(const ScreenLetters& letters, KeyTable keys, char letter) {
    for (int16_t i = 0; i < keys.count; ++i) {
        if (keys.items[i].code == static_cast<uint8_t>(letter)) {
            return true;
        }
    }
    for (int16_t i = 0; i < letters.count; ++i) {
        if (letters.letters[i].letter == letter) {
            return true;
        }
    }
    return false;
}

// The first of the screen's keys that works the button: a letter when one does, else any.
const KeyButton* key_of(KeyTable keys, int16_t id) {
    const KeyButton* found = nullptr;
    for (int16_t i = 0; i < keys.count; ++i) {
        const KeyButton& key = keys.items[i];
        // A later key replaces the one found only when it is the first capital: ESC followed by B
        // ends with B.
        if (key.id == id &&
            (found == nullptr || (!is_capital(found->code) && is_capital(key.code)))) {
            found = &key;
        }
    }
    return found;
}

} // namespace

ScreenLetters button_letters(const FocusPlaces& buttons, KeyTable keys) {
    ScreenLetters letters;
    for (int16_t i = 0; i < buttons.count; ++i) {
        const Button& b = buttons.places[i];
        if (const KeyButton* key = key_of(keys, b.id)) {
            if (is_capital(key->code)) {
                letters.letters[letters.count++] = {b.id, static_cast<char>(key->code), false};
            }
            // A button worked by a key that is no letter, such as ESC alone, is left without one.
            continue;
        }
        // With S in the key table, SHIP gets H. A label with no free capital leaves its button out
        // of the list.
        for (const char* c = b.label; c != nullptr && *c != '\0'; ++c) {
            if (is_capital(static_cast<uint8_t>(*c)) && !taken(letters, keys, *c)) {
                letters.letters[letters.count++] = {b.id, *c, true};
                break;
            }
        }
    }
    return letters;
}

char letter_of(const ScreenLetters& letters, int16_t id) {
    for (int16_t i = 0; i < letters.count; ++i) {
        if (letters.letters[i].id == id) {
            return letters.letters[i].letter;
        }
    }
    return 0;
}

int16_t button_of_added_letter(const ScreenLetters& letters, ScreenKey key) {
    for (int16_t i = 0; i < letters.count; ++i) {
        const ButtonLetter& l = letters.letters[i];
        // Letters from the key table are passed over, as the table already ties them to their
        // buttons.
        if (l.added && is_letter_key(key, l.letter)) {
            return l.id;
        }
    }
    return -1;
}
