#include "game/screens/toolkit_keys.h"

#include "common/services.h"

int16_t key_waiting() {
    return pc::bios_key_waiting() ? 1 : 0;
}

ScreenKey read_screen_key() {
    // The BIOS hands over both bytes at once: the character low, the scan code high.
    const uint16_t bios_code = pc::bios_read_key();
    const auto code = static_cast<uint8_t>(bios_code & 0xFF);
    return ScreenKey{code, code == 0 ? static_cast<uint8_t>(bios_code >> 8) : uint8_t{0}};
}

void flush_keys() {
    while (key_waiting()) {
        read_key();
    }
}
