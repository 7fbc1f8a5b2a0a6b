#include "toolkit_keys.h"

#include "music.h"

ScreenKey read_screen_key() {
    const auto code = static_cast<uint8_t>(read_key());
    // An extended key arrives as 0, then its scan code.
    return ScreenKey{code, static_cast<uint8_t>(code == 0 ? read_key() : last_key_scan())};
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
