// The letters that work a screen's buttons from the keyboard: the letter a key table gives a
// button, and for a button no key works its first letter that no key of the screen has taken.
// The button shows its letter underlined.
#pragma once

#include <cstdint>

#include "focus.h"
#include "toolkit.h"

struct ButtonLetter {
    int16_t id;
    char letter; // upper case
    bool added;  // given here, not by the screen's key table
};

struct ScreenLetters {
    ButtonLetter letters[FOCUS_MAX_PLACES];
    int16_t count = 0;
};

// The buttons in reading order get their free letters in that order.
ScreenLetters button_letters(const FocusPlaces& buttons, KeyTable keys);

// The button's letter, or 0.
char letter_of(const ScreenLetters& letters, int16_t id);

// The button whose added letter the key is, or -1.
int16_t button_of_added_letter(const ScreenLetters& letters, ScreenKey key);
