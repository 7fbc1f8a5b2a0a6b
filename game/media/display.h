// The VGA in mode 13h: video modes, the colour table (DAC), palette files, full-screen
// pictures streamed into screen memory, the interface colour presets and the clipped pixel
// write the font draws through.
#pragma once

#include <cstdint>

#include "pc.h"

constexpr int16_t SCREEN_WIDTH = 320;
constexpr int16_t SCREEN_HEIGHT = 200;
constexpr uint16_t SCREEN_BYTES = 64000;
// Where mode 13h keeps the screen: segment 0xA000, row after row.
constexpr uint16_t SCREEN_SEGMENT = pc::VGA_SEGMENT;
constexpr uint16_t PALETTE_BYTES = 768;

constexpr uint8_t VIDEO_MODE_GRAPHICS = 0x13;
constexpr uint8_t VIDEO_MODE_TEXT = 0x03;

constexpr uint16_t DAC_WRITE_INDEX_PORT = 0x3C8;
constexpr uint16_t DAC_DATA_PORT = 0x3C9;

// First palette entry of the cursor's colours (up to eight).
constexpr int16_t CURSOR_COLOUR_BASE = 240;

void set_video_mode(uint8_t mode);
void set_dac_colour(int16_t index, uint8_t red, uint8_t green, uint8_t blue);

// 1 when any of the 768 bytes is above 63: the palette holds 8-bit components.
int16_t palette_is_8bit(const uint8_t* palette);

// These end the program through fatal_error when the file is missing or short.
void load_palette_file(const char* name);
void load_raw_picture(const char* name);
void show_picture(const char* picture_name, const char* palette_name);

void apply_cursor_colours();
void apply_menu_colours();
void apply_book_colours();
void apply_scene_colours();

// Screen memory as host memory. Look it up anew after anything that may wait (input, ticks,
// delays): the machine learns from the look-up which rows to show again.
uint8_t* screen_pixels();

// The clipped pixel writes of one drawing into a 320 x 200 surface. The surface is looked up at
// the first pixel that lands on the screen and kept for the rest, so a drawing of many pixels
// makes one call into the machine instead of one per pixel.
class SurfaceWriter {
  public:
    explicit SurfaceWriter(uint8_t* (*look_up)()) : look_up_(look_up) {}

    void put(int16_t x, int16_t y, uint8_t colour) {
        if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) {
            return;
        }
        if (!looked_up_) {
            surface_ = look_up_();
            looked_up_ = true;
        }
        if (surface_ != nullptr) {
            surface_[y * SCREEN_WIDTH + x] = colour;
        }
    }

  private:
    uint8_t* (*look_up_)();
    uint8_t* surface_ = nullptr;
    bool looked_up_ = false;
};

void gfx_put_pixel(int16_t x, int16_t y, uint8_t colour);
