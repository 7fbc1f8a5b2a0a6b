#include "game/screens/toolkit_keys.h"

#include "common/services.h"

ScreenKey read_screen_key() {
    // An extended key arrives as 0 and then its scan code.
    const auto code = static_cast<uint8_t>(read_key());
    return ScreenKey{code, code == 0 ? static_cast<uint8_t>(read_key()) : uint8_t{0}};
}

void flush_keys() {
    while (key_waiting()) {
        read_key();
    }
}
