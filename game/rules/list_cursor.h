// Cursors that page through a list of count entries: the market's goods, the shipyard's ships,
// a port's contract offers.
#pragma once

#include <cstdint>

// One step back, wrapping round to the last entry.
inline void cursor_back(int16_t& cursor, int16_t count) {
    --cursor;
    if (cursor < 0) {
        cursor = static_cast<int16_t>(count - 1);
    }
}

// One step on, wrapping round to the first entry.
inline void cursor_on(int16_t& cursor, int16_t count) {
    ++cursor;
    if (cursor > count - 1) {
        cursor = 0;
    }
}

// Brings a cursor left out of range (the list got shorter) back to the nearest end.
inline void clamp_cursor(int16_t& cursor, int16_t count) {
    if (cursor < 0) {
        cursor = 0;
    } else if (cursor > count - 1) {
        cursor = static_cast<int16_t>(count - 1);
    }
}
