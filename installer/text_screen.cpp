/*
 * Writes characters and colours straight into text screen memory, two bytes to a cell. The drawing
 * functions turn row and column into a linear cell index and store through set_cell, which drops
 * writes outside the screen or without memory.
 */
#include "text_screen.h"

#include "pc.h"
#include "records.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace quilmor {
namespace {

constexpr uint8_t FULL_BLOCK = 0xDB, LIGHT_SHADE = 0xB0;
// The area between the frame lines; clearing beyond it would erase the frame.
constexpr uint8_t CONTENT_TOP = 4, CONTENT_BOTTOM = 22, CONTENT_LEFT = 1, CONTENT_RIGHT = 78;
constexpr uint8_t FIELD_WIDTH = 58;
constexpr uint8_t BAR_LEFT = 18;

uint8_t* text_memory() {
    return pc::host_pointer(pc::FarPtr{pc::TEXT_SEGMENT, 0}, SCREEN_ROWS * SCREEN_COLUMNS * 2);
}

void set_cell(uint8_t* memory, size_t cell, uint8_t colour, uint8_t character) {
    if (!memory || cell >= size_t{SCREEN_ROWS} * SCREEN_COLUMNS)
        return;
    memory[cell * 2] = character;
    memory[cell * 2 + 1] = colour;
}

size_t cell_of(uint8_t row, uint8_t column) {
    return size_t{row} * SCREEN_COLUMNS + column;
}

} // namespace

void put_char(uint8_t row, uint8_t column, uint8_t colour, uint8_t character) {
    set_cell(text_memory(), cell_of(row, column), colour, character);
}

void put_text(uint8_t row, uint8_t column, uint8_t colour, const char* text, size_t limit) {
    uint8_t* memory = text_memory();
    const size_t first = cell_of(row, column);
    // Cells are linear, so a text too long for its row runs on into the next one; callers pass a
    // limit where that could happen.
    for (size_t i = 0; i < limit && text[i] != '\0'; ++i)
        set_cell(memory, first + i, colour, static_cast<uint8_t>(text[i]));
}

void put_number(uint8_t row, uint8_t column, uint8_t colour, uint32_t value) {
    // Ten digits for 4294967295 and the NUL.
    char digits[11];
    std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(value));
    put_text(row, column, colour, digits);
}

void put_text_to_frame(uint8_t row, uint8_t column, uint8_t colour, const char* text) {
    static constexpr char ELLIPSIS[] = "...";
    // The last content column stays blank: from column 27 there is room for 51 characters, up to
    // column 77.
    const size_t room = column < CONTENT_RIGHT ? CONTENT_RIGHT - column : 0u;
    const size_t length = std::strlen(text);
    if (length <= room) {
        put_text(row, column, colour, text);
        return;
    }
    // sizeof counts the NUL, so this catches room below 4, where the dots would leave no space for
    // text.
    if (room < sizeof ELLIPSIS) {
        put_text(row, column, colour, text, room);
        return;
    }
    // With room for 51, 48 are kept: 24 from each end around the dots. An odd count gives the
    // extra character to the end.
    const size_t kept = room - (sizeof ELLIPSIS - 1);
    const size_t head = kept / 2;
    const std::string shortened =
        std::string(text, head) + ELLIPSIS + std::string(text + length - (kept - head));
    put_text(row, column, colour, shortened.c_str());
}

void clear_content() {
    uint8_t* memory = text_memory();
    for (uint8_t row = CONTENT_TOP; row <= CONTENT_BOTTOM; ++row) {
        for (uint8_t column = CONTENT_LEFT; column <= CONTENT_RIGHT; ++column)
            set_cell(memory, cell_of(row, column), GREY_ON_BLUE, ' ');
    }
}

void clear_field(uint8_t row, uint8_t column) {
    uint8_t* memory = text_memory();
    // Stops at the content edge, so a field starting far right leaves the frame intact.
    for (uint8_t i = 0; i < FIELD_WIDTH && column + i <= CONTENT_RIGHT; ++i)
        set_cell(memory, cell_of(row, column) + i, GREY_ON_BLUE, ' ');
}

void draw_bar(uint8_t row, uint8_t filled) {
    uint8_t* memory = text_memory();
    // The brackets take columns 18 and 59, with the 40 cells between them.
    const size_t left = cell_of(row, BAR_LEFT);
    set_cell(memory, left, WHITE_ON_BLUE, '[');
    for (uint8_t i = 0; i < BAR_CELLS; ++i)
        set_cell(memory, left + 1 + i, YELLOW_ON_BLUE, i < filled ? FULL_BLOCK : LIGHT_SHADE);
    set_cell(memory, left + 1 + BAR_CELLS, WHITE_ON_BLUE, ']');
}

} // namespace quilmor
