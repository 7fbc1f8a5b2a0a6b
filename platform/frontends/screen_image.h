// Screen memory as host pixels (0xAARRGGBB), for frontends that draw with their own library.
#pragma once

#include "frontend.h"

#include <cstdint>

namespace pc {

constexpr int TEXT_CELL_WIDTH = 8;
constexpr int TEXT_CELL_HEIGHT = 16;
constexpr int TEXT_PIXEL_WIDTH = TEXT_COLUMNS * TEXT_CELL_WIDTH;
constexpr int TEXT_PIXEL_HEIGHT = TEXT_ROWS * TEXT_CELL_HEIGHT;

// A DAC component (6 bits) as an 8-bit host component, so that 63 becomes full brightness.
constexpr uint8_t dac_to_8bit(uint8_t component) {
    uint8_t c = component & 0x3F;
    return static_cast<uint8_t>(c << 2 | c >> 4);
}

// Mode 13h: 320 x 200 colour indexes through the DAC (256 x red, green, blue).
void render_graphics(const uint8_t* vga, const uint8_t* dac, uint32_t* pixels);

// Text mode: 80 x 25 (character, attribute) cells into 640 x 400 pixels, with the cursor drawn
// steadily over its scan lines. Bit 7 of the attribute selects a bright background, as on VGA
// with blinking off.
void render_text(const ScreenView& screen, uint32_t* pixels);

// Whichever the screen shows, into pixels of screen_pixel_width x screen_pixel_height.
int screen_pixel_width(const ScreenView& screen);
int screen_pixel_height(const ScreenView& screen);
void render_screen(const ScreenView& screen, uint32_t* pixels);
// Only rows [first, end) of the screen: pixel rows in graphics mode, text rows in text mode.
void render_screen_rows(const ScreenView& screen, uint32_t* pixels, int first, int end);
// The screen's own rows (200 pixel rows or 25 text rows) and the pixel rows of one of them.
int screen_rows(const ScreenView& screen);
int pixel_rows_per_screen_row(const ScreenView& screen);

// Where a picture of 4:3 shape goes in a window: as large as fits, centred, bars elsewhere.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};
Viewport fit_4_3(int window_width, int window_height);

// The screen pixel (0..319, 0..199) under a point of such a window; points over the bars go to
// the nearest edge. False when the window has no room for the picture.
bool window_point_to_screen(int window_width, int window_height, int x, int y, int& screen_x,
                            int& screen_y);

} // namespace pc
