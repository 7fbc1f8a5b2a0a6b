// What the program has written to the screen since the frontend last showed it: rows of the
// graphics and text screens, the DAC, the text cursor. Writes are noted as they happen, not found
// by comparing bytes, so a machine whose program wrote nothing has no frame to make.
#pragma once

#include "platform/frontend.h"

#include <bitset>
#include <cstdint>

namespace pc {

struct ScreenChanges {
    std::bitset<SCREEN_HEIGHT> graphics_rows;
    std::bitset<TEXT_ROWS> text_rows;
    bool dac = false;
    bool cursor = false; // text cursor position or shape
    bool mode = false;   // a mode set: everything is new

    ScreenChanges() { note_everything(); }

    // Memory [address, address + length) may have been written: the rows of either screen that
    // it touches.
    void note_memory(uint32_t address, uint32_t length);
    void note_text_rows(int first, int last);
    void note_everything();
    bool any() const { return mode || dac || cursor || graphics_rows.any() || text_rows.any(); }
    void clear() {
        graphics_rows.reset();
        text_rows.reset();
        dac = cursor = mode = false;
    }
};

} // namespace pc
