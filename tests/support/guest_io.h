// Device calls made the way a program on the machine makes them, for tests and benchmarks
// that drive the machine from inside (within Headless::run and the like).
#pragma once

#include <cstdint>

#include "pc.h"

namespace guest {

// One FM chip register write at 388h, with the status reads the chip needs after the index
// and after the value.
inline void opl_write(uint8_t reg, uint8_t value) {
    pc::outb(0x388, reg);
    for (int i = 0; i < 6; ++i) {
        pc::inb(0x388);
    }
    pc::outb(0x389, value);
    for (int i = 0; i < 35; ++i) {
        pc::inb(0x388);
    }
}

} // namespace guest
