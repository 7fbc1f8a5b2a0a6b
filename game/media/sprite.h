// Sprites (DSPR files) with transparency and integer scaling, the mouse driver calls
// (interrupt 33h) and the game's own mouse cursor drawn over a saved background.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc.h"

constexpr size_t SPRITE_HEADER_BYTES = 16;
constexpr size_t SPRITE_PALETTE_BYTES = 768;
constexpr int16_t CURSOR_SIZE = 16;
constexpr int16_t CURSOR_MAX_COLOURS = 8;

struct Sprite {
    int16_t width;
    int16_t height;
    int16_t frame_count;
    int16_t transparent; // the palette index that is never drawn
    uint16_t frame_size;
    uint8_t palette[SPRITE_PALETTE_BYTES];
    pc::FarPtr pixels; // frame_size x frame_count bytes on the far heap, or null
};

// ---- Sprites --------------------------------------------------------------------------------

void sprite_reset(Sprite* sprite);
// Answers 1 on success, 0 on failure with sprite_error_text saying why. A name without a dot
// gets ".SPR". The record must not hold pixels already.
int16_t sprite_load(const char* file_name, Sprite* sprite);
// Checks and takes the header and palette from the first bytes of a file; answers the bytes
// used (784) or 0 with the error text set. Leaves the pixels alone.
size_t sprite_read_header(const uint8_t* bytes, size_t size, Sprite* sprite);
void sprite_free(Sprite* sprite);
const char* sprite_error_text();

uint8_t sprite_pixel(const Sprite* sprite, int16_t frame, int16_t x, int16_t y);
void sprite_set_target(uint16_t segment);
void sprite_put_pixel(int16_t x, int16_t y, uint8_t colour);
void sprite_fill_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour);
void sprite_draw_scaled(const Sprite* sprite, int16_t x, int16_t y, int16_t frame, int16_t scale);

// ---- Mouse ----------------------------------------------------------------------------------

extern int16_t mouse_present;

int16_t mouse_reset();
void mouse_hide();
void mouse_set_range();
void mouse_read(int16_t& x, int16_t& y, int16_t& buttons);

// ---- Cursor ---------------------------------------------------------------------------------

extern Sprite cursor_sprite;
extern int16_t cursor_loaded;
extern int16_t cursor_visible;
extern int16_t cursor_x;
extern int16_t cursor_y;
extern uint8_t cursor_save_under[CURSOR_SIZE * CURSOR_SIZE];
// Sprite colour -> screen colour 240 + k, or 0 when the cursor does not use it.
extern uint8_t cursor_colour_map[256];
// Screen colour 240 + k -> the sprite colour it stands for.
extern uint8_t cursor_colour_list[CURSOR_MAX_COLOURS];
extern int16_t cursor_colour_count;

// Loads CURSOR.SPR or ends the program through fatal_error.
void cursor_load();
void cursor_free();
void cursor_show(int16_t x, int16_t y);
void cursor_hide();
void cursor_move(int16_t x, int16_t y);
