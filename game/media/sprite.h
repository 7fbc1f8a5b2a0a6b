// Sprites (DSPR files) on the far heap, drawn with transparency and integer scaling.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc.h"

constexpr size_t SPRITE_HEADER_BYTES = 16;
constexpr size_t SPRITE_PALETTE_BYTES = 768;

struct Sprite {
    int16_t width;
    int16_t height;
    int16_t frame_count;
    int16_t transparent; // the palette index that is never drawn
    uint16_t frame_size;
    uint8_t palette[SPRITE_PALETTE_BYTES];
    pc::FarPtr pixels; // frame_size x frame_count bytes on the far heap, or null
};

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
// The pixels of one frame as host memory, row after row; null without pixels or for a frame the
// sprite lacks. For drawings that read many pixels, which then look the memory up once.
const uint8_t* sprite_frame(const Sprite* sprite, int16_t frame);
// What the sprite drawing writes into: segment:0000, the screen until set.
void sprite_set_target(uint16_t segment);
void sprite_fill_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour);
void sprite_draw_scaled(const Sprite* sprite, int16_t x, int16_t y, int16_t frame, int16_t scale);
