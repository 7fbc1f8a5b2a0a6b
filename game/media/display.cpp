/*
 * Sets video modes, loads the colour table and streams full-screen pictures into screen memory.
 * Palette files and the cursor's own palette may hold 6-bit or 8-bit components, and both are
 * brought to the DAC's 6 bits on the way out. Loading a palette file replaces all 256 entries, so
 * the cursor and interface colours have to be applied again after it.
 */
#include "display.h"

#include <cstring>

#include "at_exit.h"
#include "cursor.h"
#include "fatal_error.h"
#include "files.h"
#include "interface_colours.h"

namespace {

constexpr uint16_t PICTURE_CHUNK_BYTES = 4096;

// Every preset takes the cursor's colours first, then its interface colours in ascending order.
void apply_preset(bool ink, bool book_gold) {
    apply_cursor_colours();
    for_each_preset_colour(ink, book_gold, [](const InterfaceColour& c) {
        set_dac_colour(c.index, c.red, c.green, c.blue);
    });
}

void return_to_text_mode() {
    set_video_mode(VIDEO_MODE_TEXT);
}

} // namespace

void set_video_mode(uint8_t mode) {
    pc::bios_set_video_mode(mode);
    // Only graphics mode registers the way back; the return itself sets text mode and so registers
    // nothing further.
    if (mode == VIDEO_MODE_GRAPHICS) {
        at_exit(return_to_text_mode, RELEASE_VIDEO_MODE, true);
    }
}

void set_dac_colour(int16_t index, uint8_t red, uint8_t green, uint8_t blue) {
    // The DAC expects the entry number first, then red, green and blue in that order.
    pc::outb(DAC_WRITE_INDEX_PORT, static_cast<uint8_t>(index));
    pc::outb(DAC_DATA_PORT, red);
    pc::outb(DAC_DATA_PORT, green);
    pc::outb(DAC_DATA_PORT, blue);
}

// The whole palette is judged at once: a single byte above 63 makes all of it 8-bit. An 8-bit
// palette with no component above 63 is taken as 6-bit.
int16_t palette_is_8bit(const uint8_t* palette) {
    for (uint16_t i = 0; i < PALETTE_BYTES; ++i) {
        if (palette[i] > 63) {
            return 1;
        }
    }
    return 0;
}

void load_palette_file(const char* name) {
    File file;
    if (!file_open(file, name, FileMode::READ)) {
        fatal_error("Cannot open palette file", name);
    }
    uint8_t palette[PALETTE_BYTES];
    const size_t done = file_read(file, palette, PALETTE_BYTES);
    file_close(file);
    if (done < PALETTE_BYTES) {
        fatal_error("Palette file must have 768 bytes", name);
    }
    // Dropping two bits maps 0..255 onto 0..63: 255 becomes 63 and 128 becomes 32.
    const int shift = palette_is_8bit(palette) ? 2 : 0;
    // The DAC steps to the next entry after every third byte, so one pass sets all 256.
    pc::outb(DAC_WRITE_INDEX_PORT, 0);
    for (uint16_t i = 0; i < PALETTE_BYTES; ++i) {
        pc::outb(DAC_DATA_PORT, static_cast<uint8_t>(palette[i] >> shift));
    }
}

void load_raw_picture(const char* name) {
    File file;
    if (!file_open(file, name, FileMode::READ)) {
        fatal_error("Cannot open RAW file", name);
    }
    // Streamed band by band through one small buffer: a picture is never held whole.
    static uint8_t chunk[PICTURE_CHUNK_BYTES];
    uint16_t copied = 0;
    while (copied < SCREEN_BYTES) {
        // 64000 bytes make 15 full bands of 4096 and a last one of 2560.
        const uint16_t size = SCREEN_BYTES - copied < PICTURE_CHUNK_BYTES
                                  ? static_cast<uint16_t>(SCREEN_BYTES - copied)
                                  : PICTURE_CHUNK_BYTES;
        // The size is learned only by reading, so the bands before a short one are already on the
        // screen when the program ends.
        if (file_read(file, chunk, size) < size) {
            file_close(file);
            fatal_error("RAW file must have 64000 bytes", name);
        }
        uint8_t* screen = pc::host_pointer(pc::FarPtr{SCREEN_SEGMENT, copied}, size);
        std::memcpy(screen, chunk, size);
        copied = static_cast<uint16_t>(copied + size);
    }
    file_close(file);
}

void show_picture(const char* picture_name, const char* palette_name) {
    // The palette goes first so that no band of the new picture appears in the old colours.
    load_palette_file(palette_name);
    load_raw_picture(picture_name);
}

void apply_cursor_colours() {
    if (!cursor_loaded) {
        return;
    }
    const Cursor& cursor = game_cursor();
    const uint8_t* palette = cursor.sprite.palette;
    // The shift comes from the sprite's full palette, not just the colours in use, so all cursor
    // colours are scaled alike.
    const int shift = palette_is_8bit(palette) ? 2 : 0;
    for (int16_t k = 0; k < cursor.colour_count; ++k) {
        // With colour_list[1] = 9, palette bytes 27, 28 and 29 go to screen entry 241.
        const int c = cursor.colour_list[k];
        set_dac_colour(static_cast<int16_t>(CURSOR_COLOUR_BASE + k),
                       static_cast<uint8_t>(palette[3 * c] >> shift),
                       static_cast<uint8_t>(palette[3 * c + 1] >> shift),
                       static_cast<uint8_t>(palette[3 * c + 2] >> shift));
    }
}

void apply_menu_colours() {
    apply_preset(false, false);
}

void apply_book_colours() {
    apply_preset(true, true);
}

void apply_scene_colours() {
    apply_preset(true, false);
}

uint8_t* screen_pixels() {
    return pc::host_pointer(pc::FarPtr{SCREEN_SEGMENT, 0}, SCREEN_BYTES);
}

// Each call looks the screen up again; a drawing of many pixels should keep one SurfaceWriter
// instead.
void gfx_put_pixel(int16_t x, int16_t y, uint8_t colour) {
    SurfaceWriter(screen_pixels).put(x, y, colour);
}
