// Keyboard helpers shared by the screens.
#pragma once

#include <cstdint>

#include "services.h"

// One keystroke as the screens see it: code is the character, or 0 for an extended key whose
// scan code (72 Up, 75 Left, 77 Right, 80 Down, ...) follows in scan.
struct ScreenKey {
    uint8_t code;
    uint8_t scan;
};

constexpr uint8_t KEYCODE_BACKSPACE = 8;
constexpr uint8_t KEYCODE_TAB = 9;
constexpr uint8_t KEYCODE_ENTER = 13;
constexpr uint8_t KEYCODE_ESC = 27;
constexpr uint8_t SCAN_UP = 72;
constexpr uint8_t SCAN_LEFT = 75;
constexpr uint8_t SCAN_RIGHT = 77;
constexpr uint8_t SCAN_DOWN = 80;
constexpr uint8_t SCAN_F1 = 59;
constexpr uint8_t SCAN_F2 = 60;
constexpr uint8_t SCAN_PAGE_UP = 73;
constexpr uint8_t SCAN_PAGE_DOWN = 81;
constexpr uint8_t SCAN_DELETE = 83;

// Shift or Ctrl held with a key or a click.
enum Held : uint8_t { HELD_NOTHING, HELD_SHIFT, HELD_CTRL };

// What the keyboard holds now, from the BIOS shift flags; Ctrl wins over Shift.
Held held_now();

// The letter typed with Shift: a capital without Caps Lock, a small letter with it.
bool typed_with_shift(ScreenKey key, char capital);

// The letter typed with Ctrl, which the keyboard gives as the codes 1..26.
constexpr bool typed_with_ctrl(ScreenKey key, char capital) {
    return key.code == capital - 'A' + 1;
}

// The letter typed in either case; capital is the upper-case letter.
constexpr bool is_letter_key(ScreenKey key, char capital) {
    return key.code == capital || key.code == capital - 'A' + 'a';
}

// The extended key (code 0) with this scan code.
constexpr bool is_extended_key(ScreenKey key, uint8_t scan) {
    return key.code == 0 && key.scan == scan;
}

// key_waiting and read_key come from common/services.h.

// Waits for the next keystroke and takes it whole, the scan code of an extended key included.
ScreenKey read_screen_key();
// The same with the music going on while it waits, as every modal wait has it.
ScreenKey wait_for_screen_key();
// Reads and throws away every keystroke that is waiting.
void flush_keys();
