#include "game/screens/toolkit_keys.h"

ScreenKey read_screen_key() {
    const auto code = static_cast<uint8_t>(read_key());
    // An extended key arrives as 0, then its scan code.
    return ScreenKey{code, code == 0 ? static_cast<uint8_t>(read_key()) : uint8_t{0}};
}

void flush_keys() {
    while (key_waiting()) {
        read_key();
    }
}
