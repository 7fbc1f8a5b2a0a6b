/*
 * Writes characters and their colours straight into text-screen memory and leaves scrolling and
 * the visible cursor to the BIOS. The colour setters only change the shared attribute, which later
 * writes, clears and scrolls use. The shared position counts from 0, while goto_xy takes it from
 * 1, and each routine that moves it ends by passing it to place_cursor.
 */
#include "console.h"

#include "pc.h"

namespace {

constexpr int COLUMNS = 80, ROWS = 25;

struct Console {
    uint8_t attribute = LIGHT_GREY;
    int column = 0, row = 0; // from 0
} console;

uint8_t* cells() {
    return pc::host_pointer(pc::FarPtr{pc::TEXT_SEGMENT, 0}, COLUMNS * ROWS * 2);
}

void place_cursor() {
    pc::bios_set_cursor_position(static_cast<uint8_t>(console.row),
                                 static_cast<uint8_t>(console.column));
}

} // namespace

void set_text_colour(int colour) {
    console.attribute = static_cast<uint8_t>((console.attribute & 0xF0) | (colour & 0x0F));
}

void set_background_colour(int colour) {
    // The colour goes to bits 4 to 6 and bit 7 is cleared: 1 over 0x07 gives 0x17.
    console.attribute = static_cast<uint8_t>((console.attribute & 0x0F) | (colour & 0x07) << 4);
}

void clear_screen() {
    pc::bios_scroll_up(0, console.attribute, 0, 0, ROWS - 1, COLUMNS - 1);
    console.column = console.row = 0;
    place_cursor();
}

void goto_xy(int column, int row) {
    if (column < 1 || column > COLUMNS || row < 1 || row > ROWS)
        return;
    console.column = column - 1;
    console.row = row - 1;
    place_cursor();
}

void write_text(const char* text) {
    if (!text)
        return;
    uint8_t* screen = cells();
    for (; *text; ++text) {
        if (*text == '\n') {
            console.column = 0;
            ++console.row;
        } else if (*text == '\r') {
            console.column = 0;
        } else {
            uint8_t* cell = screen + (console.row * COLUMNS + console.column) * 2;
            cell[0] = static_cast<uint8_t>(*text);
            cell[1] = console.attribute;
            if (++console.column == COLUMNS) {
                console.column = 0;
                ++console.row;
            }
        }
        // Tested after each character, so the row is back within 0 to 24 before the next cell is
        // addressed.
        if (console.row == ROWS) {
            pc::bios_scroll_up(1, console.attribute, 0, 0, ROWS - 1, COLUMNS - 1);
            console.row = ROWS - 1;
        }
    }
    place_cursor();
}
