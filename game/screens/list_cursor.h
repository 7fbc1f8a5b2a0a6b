// Cursors that page through a list of count entries: the market's goods, the shipyard's ships,
// a port's contract offers, the pages of the logbook and ledger.
#pragma once

#include <cstdint>

// One step back, wrapping round to the last entry.
constexpr int16_t cursor_back(int16_t cursor, int16_t count) {
    return cursor - 1 < 0 ? static_cast<int16_t>(count - 1) : static_cast<int16_t>(cursor - 1);
}

// One step on, wrapping round to the first entry.
constexpr int16_t cursor_on(int16_t cursor, int16_t count) {
    return cursor + 1 > count - 1 ? int16_t{0} : static_cast<int16_t>(cursor + 1);
}

// A cursor left out of range (the list got shorter) brought back to the nearest end.
constexpr int16_t clamp_cursor(int16_t cursor, int16_t count) {
    return cursor < 0 ? int16_t{0} : cursor > count - 1 ? static_cast<int16_t>(count - 1) : cursor;
}
