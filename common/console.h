// The colour text console of the set-up program: the 80 x 25 text screen written directly,
// with a current text and background colour and a cursor counted from 1.
#pragma once

#include <cstdint>

// The 16 text colours.
enum TextColour : uint8_t {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHT_GREY,
    DARK_GREY,
    LIGHT_BLUE,
    LIGHT_GREEN,
    LIGHT_CYAN,
    LIGHT_RED,
    LIGHT_MAGENTA,
    YELLOW,
    WHITE,
};

void set_text_colour(int colour);       // 0..15
void set_background_colour(int colour); // 0..7
// Fills the screen with blanks in the current colours; the cursor goes to column 1, row 1.
void clear_screen();
void goto_xy(int column, int row); // 1..80, 1..25
// Writes at the cursor in the current colours and moves the cursor on; at the end of a row it
// wraps, and past the last row the screen scrolls up.
void write_text(const char* text);
