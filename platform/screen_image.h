// Screen memory as host pixels (0xAARRGGBB), for frontends that draw with their own library.
#pragma once

#include "platform/frontend.h"

#include <cstdint>
#include <vector>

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

// What a frontend's last frame was made from, so that a screen that did not change costs no
// drawing.
class ShownScreen {
  public:
    // True when the screen differs from the one remembered; it is remembered from now on.
    bool take(const ScreenView& screen);
    // The next screen counts as changed.
    void forget() { shown_.clear(); }

  private:
    bool same(const ScreenView& screen) const;
    std::vector<uint8_t> shown_;
};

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
