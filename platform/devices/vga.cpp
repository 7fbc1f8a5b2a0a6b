/*
 * Holds 256 colours of three components behind an index and data port, and works out the retrace
 * status from the time alone. Setting either index starts again at the first component, and every
 * third data byte moves on to the next entry. Reads and writes share one index and component
 * count, so switching direction without setting an index carries on from the same place.
 */
#include "vga.h"

namespace pc {

VgaDac::VgaDac() {
    load_default_palette();
}

void VgaDac::write_index(uint8_t index) {
    index_ = index;
    component_ = 0;
    reading_ = false;
}

void VgaDac::read_index(uint8_t index) {
    index_ = index;
    component_ = 0;
    reading_ = true;
}

void VgaDac::write_data(uint8_t value) {
    // The DAC keeps 6 bits per component; the top two bits of the byte are dropped.
    table_[index_ * 3 + component_] = value & 0x3F;
    if (++component_ == 3) {
        component_ = 0;
        // The 8-bit index wraps from 255 to 0, which keeps the table offset at 255 * 3 + 2 = 767
        // or below.
        ++index_;
    }
}

uint8_t VgaDac::read_data() {
    const uint8_t value = table_[index_ * 3 + component_];
    if (++component_ == 3) {
        component_ = 0;
        ++index_;
    }
    return value;
}

void VgaDac::load_default_palette() {
    // The 16 text colours, then a grey ramp; the rest black.
    static const uint8_t ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                       {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                       {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                       {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    table_.fill(0);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            table_[i * 3 + c] = ega[i][c];
    static const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            table_[(16 + i) * 3 + c] = greys[i];
    index_ = 0;
    component_ = 0;
    reading_ = false;
}

uint8_t vga_input_status(int64_t now_ns) {
    constexpr int64_t FRAME_NS = 1000000000 / 70;
    constexpr int64_t RETRACE_NS = 1400000;
    // A frame is 14,285,714 ns, so retrace starts 12,885,714 ns into it.
    const bool retrace = now_ns % FRAME_NS >= FRAME_NS - RETRACE_NS;
    return retrace ? 0x09 : 0x00;
}

} // namespace pc
