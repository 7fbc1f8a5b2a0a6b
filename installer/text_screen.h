// Drawing on the 80 x 25 colour text screen by writing character and attribute pairs straight
// into text memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quilmor {

enum Colour : uint8_t {
    GREY_ON_BLUE = 0x17,
    YELLOW_ON_BLUE = 0x1E,
    WHITE_ON_BLUE = 0x1F,
    WHITE_ON_RED = 0x4F,
};

constexpr uint8_t SCREEN_ROWS = 25, SCREEN_COLUMNS = 80;
// The 80 x 25 colour text mode, and the cursor shape that hides the cursor.
constexpr uint8_t TEXT_MODE = 3, HIDDEN_CURSOR = 0x20;

void put_char(uint8_t row, uint8_t column, uint8_t colour, uint8_t character);
// Cell by cell from (row, column), at most `limit` characters; nothing past the screen's end.
void put_text(uint8_t row, uint8_t column, uint8_t colour, const char* text,
              size_t limit = SIZE_MAX);
void put_number(uint8_t row, uint8_t column, uint8_t colour, uint32_t value);
// The whole text from (row, column) when it fits, with a blank left before the frame; otherwise
// its start and its end around "...", so that it ends there and both ends of a path stay
// readable.
void put_text_to_frame(uint8_t row, uint8_t column, uint8_t colour, const char* text);

// Rows 4 to 22, columns 1 to 78, blank in grey on blue.
void clear_content();
// 58 blanks from (row, column), never past column 78 so the frame stays.
void clear_field(uint8_t row, uint8_t column);
// "[", 40 cells with `filled` of them full blocks, "]", at columns 18 to 59 of `row`.
void draw_bar(uint8_t row, uint8_t filled);

} // namespace quilmor
