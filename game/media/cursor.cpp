/*
 * Draws the mouse cursor straight into screen memory and puts back what was under it. All
 * functions share one Cursor record and the two flags: cursor_load fills the record and its colour
 * map, cursor_show saves the background before drawing, and cursor_hide restores it. Showing and
 * hiding do nothing until a sprite has been loaded and accepted.
 */
#include "cursor.h"

#include <cstring>

#include "at_exit.h"
#include "display.h"
#include "fatal_error.h"

int16_t cursor_loaded = 0;
int16_t cursor_visible = 0;

namespace {

constexpr const char* CURSOR_FILE = "CURSOR.SPR";

Cursor cursor{};

// A cursor file the game cannot use ends the program; what was loaded of it goes back first.
[[noreturn]] void cursor_failure(const char* title) {
    sprite_free(&cursor.sprite);
    fatal_error(title, CURSOR_FILE);
}

bool on_screen(int x, int y) {
    return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT;
}

// Sprite colours are numbered 240, 241, ... in the order they first occur in frame 0.
void build_cursor_colour_map() {
    std::memset(cursor.colour_map, 0, sizeof cursor.colour_map);
    std::memset(cursor.colour_list, 0, sizeof cursor.colour_list);
    cursor.colour_count = 0;
    for (int16_t row = 0; row < cursor.sprite.height; ++row) {
        for (int16_t column = 0; column < cursor.sprite.width; ++column) {
            const uint8_t p = sprite_pixel(&cursor.sprite, 0, column, row);
            // A map entry of 0 means "not met yet", which works because assigned screen colours
            // start at 240. The transparent colour keeps its 0.
            if (p == cursor.sprite.transparent || cursor.colour_map[p] != 0) {
                continue;
            }
            // Tested before the entry is stored, so a ninth colour ends the program instead of
            // writing past colour_list.
            if (cursor.colour_count == CURSOR_MAX_COLOURS) {
                cursor_failure("Cursor uses more than 8 colors");
            }
            // Pixels 5, 9, 5 in scan order give 5 -> 240 and 9 -> 241; the second 5 is skipped.
            cursor.colour_map[p] = static_cast<uint8_t>(CURSOR_COLOUR_BASE + cursor.colour_count);
            cursor.colour_list[cursor.colour_count] = p;
            ++cursor.colour_count;
        }
    }
}

// Positions off the screen are stored as 0. The restore clips the same positions, so those zeros
// are not drawn.
void save_cursor_background(int16_t x, int16_t y) {
    const uint8_t* screen = screen_pixels();
    for (int i = 0; i < CURSOR_SIZE; ++i) {
        for (int j = 0; j < CURSOR_SIZE; ++j) {
            const int sx = x + j;
            const int sy = y + i;
            cursor.save_under[CURSOR_SIZE * i + j] =
                on_screen(sx, sy) ? screen[sy * SCREEN_WIDTH + sx] : 0;
        }
    }
}

void draw_cursor(int16_t x, int16_t y) {
    const uint8_t* pixels = sprite_frame(&cursor.sprite, 0);
    if (pixels == nullptr) {
        return;
    }
    SurfaceWriter screen(screen_pixels);
    for (int16_t i = 0; i < CURSOR_SIZE; ++i) {
        for (int16_t j = 0; j < CURSOR_SIZE; ++j) {
            // CURSOR_SIZE serves as the row length, which holds because cursor_load refuses a
            // sprite of another size.
            const uint8_t p = pixels[CURSOR_SIZE * i + j];
            if (p == cursor.sprite.transparent) {
                continue;
            }
            const uint8_t c = cursor.colour_map[p];
            if (c != 0) {
                screen.put(static_cast<int16_t>(x + j), static_cast<int16_t>(y + i), c);
            }
        }
    }
}

// Writes back the whole square, transparent parts included. Whatever was drawn there while the
// cursor was visible is lost, so hide the cursor before drawing beneath it.
void restore_cursor_background() {
    SurfaceWriter screen(screen_pixels);
    for (int16_t i = 0; i < CURSOR_SIZE; ++i) {
        for (int16_t j = 0; j < CURSOR_SIZE; ++j) {
            screen.put(static_cast<int16_t>(cursor.x + j), static_cast<int16_t>(cursor.y + i),
                       cursor.save_under[CURSOR_SIZE * i + j]);
        }
    }
}

} // namespace

const Cursor& game_cursor() {
    return cursor;
}

void cursor_load() {
    // The failure path frees the sprite even when the load did not succeed, so the sprite is reset
    // before the load is tried.
    sprite_reset(&cursor.sprite);
    if (!sprite_load(CURSOR_FILE, &cursor.sprite)) {
        cursor_failure("Cannot load cursor sprite");
    }
    if (cursor.sprite.width != CURSOR_SIZE || cursor.sprite.height != CURSOR_SIZE) {
        cursor_failure("Cursor sprite must be 16x16");
    }
    sprite_set_target(SCREEN_SEGMENT);
    build_cursor_colour_map();
    // Set only after the size and colour checks, since the other functions take this flag to mean
    // that the sprite and its map can be used.
    cursor_loaded = 1;
    cursor_visible = 0;
    cursor.x = 0;
    cursor.y = 0;
    at_exit(cursor_free, RELEASE_CURSOR, true);
}

void cursor_free() {
    // Has to come while cursor_loaded is still set, because cursor_hide does nothing without it
    // and the cursor would stay on the screen.
    cursor_hide();
    if (cursor_loaded) {
        sprite_free(&cursor.sprite);
        cursor_loaded = 0;
    }
}

void cursor_show(int16_t x, int16_t y) {
    if (!cursor_loaded) {
        return;
    }
    // A cursor still on the screen would be saved as part of the new background wherever the two
    // squares overlap. Hiding it also has to come before x and y change, as the restore uses the
    // old position.
    if (cursor_visible) {
        cursor_hide();
    }
    cursor.x = x;
    cursor.y = y;
    save_cursor_background(x, y);
    draw_cursor(x, y);
    cursor_visible = 1;
}

void cursor_hide() {
    if (!cursor_loaded || !cursor_visible) {
        return;
    }
    restore_cursor_background();
    cursor_visible = 0;
}

// A hidden cursor is shown by this call, even at its old position; a visible one that has not
// moved is left alone, which saves a redraw.
void cursor_move(int16_t x, int16_t y) {
    if (!cursor_loaded || (cursor_visible && x == cursor.x && y == cursor.y)) {
        return;
    }
    cursor_hide();
    cursor_show(x, y);
}
