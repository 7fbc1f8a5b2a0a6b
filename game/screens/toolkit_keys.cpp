/*
 * Turns raw key reads and the shift flags into whole keystrokes and held modifiers, keeping
 * nothing between calls.
 */
#include "toolkit_keys.h"

#include "music.h"

ScreenKey read_screen_key() {
    const auto code = static_cast<uint8_t>(read_key());
    // An extended key arrives as 0, then its scan code.
    return ScreenKey{code, code == 0 ? static_cast<uint8_t>(read_key()) : uint8_t{0}};
}

ScreenKey wait_for_screen_key() {
    for (;;) {
        music_pump();
        if (key_waiting()) {
            return read_screen_key();
        }
    }
}

void flush_keys() {
    while (key_waiting()) {
        read_key();
    }
}

Held held_now() {
    const uint8_t flags = keyboard_shift_flags();
    if (flags & pc::SHIFT_FLAG_CTRL) {
        return HELD_CTRL;
    }
    return flags & (pc::SHIFT_FLAG_LEFT_SHIFT | pc::SHIFT_FLAG_RIGHT_SHIFT) ? HELD_SHIFT
                                                                            : HELD_NOTHING;
}

bool typed_with_shift(ScreenKey key, char capital) {
    if (!is_letter_key(key, capital)) {
        return false;
    }
    const bool caps_lock = (keyboard_shift_flags() & pc::SHIFT_FLAG_CAPS_LOCK) != 0;
    // With Caps Lock on, 'a' gives false != true, so Shift counts; 'A' gives true != true, so it
    // does not. The lock is read now, not when the key was typed.
    return (key.code == static_cast<uint8_t>(capital)) != caps_lock;
}
