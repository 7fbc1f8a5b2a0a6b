// The game's own mouse cursor: the 16 x 16 sprite CURSOR.SPR, its colours moved into palette
// entries 240..247, drawn straight into screen memory over a saved background.
#pragma once

#include <cstdint>

#include "sprite.h"

constexpr int16_t CURSOR_SIZE = 16;
constexpr int16_t CURSOR_MAX_COLOURS = 8;

// The cursor sprite is held; it is drawn on the screen.
extern int16_t cursor_loaded;
extern int16_t cursor_visible;

// The one cursor of the program run.
struct Cursor {
    Sprite sprite;
    int16_t x;
    int16_t y;
    uint8_t save_under[CURSOR_SIZE * CURSOR_SIZE];
    // Sprite colour -> screen colour 240 + k, or 0 when the cursor does not use it.
    uint8_t colour_map[256];
    // Screen colour 240 + k -> the sprite colour it stands for.
    uint8_t colour_list[CURSOR_MAX_COLOURS];
    int16_t colour_count;
};
const Cursor& game_cursor();

// Loads CURSOR.SPR or ends the program through fatal_error; the cursor starts hidden at (0, 0).
void cursor_load();
void cursor_free();
void cursor_show(int16_t x, int16_t y);
void cursor_hide();
void cursor_move(int16_t x, int16_t y);
