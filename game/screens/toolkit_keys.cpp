#include "game/screens/toolkit_keys.h"

#include "platform/pc.h"

void flush_keys() {
    while (pc::bios_key_waiting()) {
        pc::bios_read_key();
    }
}
