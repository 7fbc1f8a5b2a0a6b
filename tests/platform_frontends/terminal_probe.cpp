// A tiny text-screen program for the terminal test: a line of coloured box and shade
// characters, its process id, then the BIOS code of every key pressed, until "q" (or "!",
// which crashes it).
#include "platform/pc.h"
#include "platform/machine.h"
#include "platform/run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

uint8_t* cells() {
    return pc::host_pointer({pc::TEXT_SEGMENT, 0}, 4000);
}

void put(int row, int column, const char* text, uint8_t attribute) {
    for (; *text != '\0'; ++text, ++column) {
        cells()[2 * (row * 80 + column)] = static_cast<uint8_t>(*text);
        cells()[2 * (row * 80 + column) + 1] = attribute;
    }
}

int probe() {
    pc::bios_set_video_mode(0x03);
    pc::bios_set_cursor_shape(0x20, 0);
    put(0, 0, "Velmaro \xC9\xCD\xBB\xB0\xB1\xB2\xDB", 0x1E);
    char line[40];
    std::snprintf(line, sizeof line, "pid %d", static_cast<int>(getpid()));
    put(1, 0, line, 0x07);
    put(2, 0, "ready", 0x0A);
    for (int column = 0;; column += 5) {
        uint16_t key = pc::bios_read_key();
        if ((key & 0xFF) == 'q')
            return 3;
        if ((key & 0xFF) == '!')
            std::abort();
        std::snprintf(line, sizeof line, "%04X", key);
        put(3, column % 80, line, 0x07);
    }
}

} // namespace

int main() {
    return pc::run_in_terminal(pc::HardwareConfig{}, pc::DosOptions{}, probe);
}
