/*
 * Turns the bytes of a DFT font file into a Font and paints its glyphs pixel by pixel into
 * screen_pixels. font_load reads the file and passes what it got to font_load_bytes, which checks
 * everything before it copies a glyph. Text drawing steps from string to glyph to glyph_row_bits,
 * where codes and rows out of range turn into blank bits. All loads share one error text, so it
 * tells of the latest reset or load, whichever font that was for.
 */
#include "font.h"

#include <cstring>

#include "at_exit.h"
#include "display.h"
#include "error_text.h"
#include "fatal_error.h"
#include "files.h"

Font game_font;
int16_t font_loaded = 0;

namespace {

constexpr const char* GAME_FONT_FILE = "MORVELIN.DFT";
constexpr uint8_t DFT_MAGIC[4] = {0x44, 0x46, 0x54, 0x31};
constexpr size_t DFT_HEADER_BYTES = 9;

ErrorText font_error;

// A byte past the end of the file reads as -1.
int header_byte(const uint8_t* bytes, size_t size, size_t offset) {
    // The -1 matches no value a header may hold, so a truncated header fails the ordinary checks:
    // a file of just the four magic bytes ends as BAD DFT VERSION.
    return offset < size ? bytes[offset] : -1;
}

// One row of a glyph, bit 7 leftmost; 0 for a row or a code the font does not have.
uint8_t glyph_row_bits(const Font* font, int16_t code, int16_t row) {
    if (font == nullptr || !font->loaded || row < 0 || row >= font->glyph_height) {
        return 0;
    }
    // With the standard 32 and 96 this admits codes 32 to 127.
    if (code < font->first_char || code >= font->first_char + font->glyph_count) {
        return 0;
    }
    // Code 65, row 2 lies at (65 - 32) * 8 + 2 = 266; the last byte, code 127 row 7, is 767.
    const int offset = (code - font->first_char) * 8 + row;
    // Guards the array should the font's count or height fields hold more than the standard
    // values.
    return offset < FONT_GLYPH_BYTES ? font->glyphs[offset] : 0;
}

} // namespace

// Leaves an unloaded font that still has the standard geometry, so text can be measured with it
// though nothing is drawn.
void font_reset(Font* font) {
    font->loaded = 0;
    font->first_char = 32;
    font->glyph_count = 96;
    font->glyph_width = 8;
    font->glyph_height = 8;
    std::memset(font->glyphs, 0, sizeof font->glyphs);
    font->file_name[0] = '\0';
    font_error.set("NO ERROR");
}

// The reset comes first, so a refused file leaves the font empty instead of keeping the one loaded
// before.
int16_t font_load_bytes(const uint8_t* bytes, size_t size, const char* file_name, Font* font) {
    font_reset(font);
    for (size_t i = 0; i < sizeof DFT_MAGIC; ++i) {
        if (i >= size || bytes[i] != DFT_MAGIC[i]) {
            return font_error.fail("BAD DFT FILE");
        }
    }
    const int version = header_byte(bytes, size, 4);
    const int first_char = header_byte(bytes, size, 5);
    const int glyph_count = header_byte(bytes, size, 6);
    const int glyph_width = header_byte(bytes, size, 7);
    const int glyph_height = header_byte(bytes, size, 8);
    if (version != 1) {
        return font_error.fail("BAD DFT VERSION");
    }
    // The glyph array and the 8-byte stride in glyph_row_bits fit this geometry alone: 96 glyphs
    // of 8 rows make 768 bytes.
    if (first_char != 32 || glyph_count != 96 || glyph_width != 8 || glyph_height != 8) {
        return font_error.fail("INCOMPATIBLE DFT FONT");
    }
    // Without this the copy below would read past the end of a short file; 9 + 768 = 777 bytes are
    // needed.
    if (size < DFT_HEADER_BYTES + FONT_GLYPH_BYTES) {
        return font_error.fail("DFT READ ERROR");
    }
    std::memcpy(font->glyphs, bytes + DFT_HEADER_BYTES, FONT_GLYPH_BYTES);
    font->loaded = 1;
    font->first_char = static_cast<int16_t>(first_char);
    font->glyph_count = static_cast<int16_t>(glyph_count);
    font->glyph_width = static_cast<int16_t>(glyph_width);
    font->glyph_height = static_cast<int16_t>(glyph_height);
    // strncpy adds no terminator to a name of 79 characters or more, hence the explicit one.
    std::strncpy(font->file_name, file_name, FONT_NAME_SIZE - 1);
    font->file_name[FONT_NAME_SIZE - 1] = '\0';
    font_error.set("NO ERROR");
    return 1;
}

int16_t font_load(const char* file_name, Font* font) {
    font_reset(font);
    File file;
    if (!file_open(file, file_name, FileMode::READ)) {
        return font_error.fail("DFT FILE NOT FOUND");
    }
    // The whole format fits in one small read; bytes after it are ignored.
    uint8_t bytes[FONT_FILE_BYTES];
    // A short read is not tested here: the count goes along as the size, and font_load_bytes
    // refuses it.
    const size_t done = file_read(file, bytes, FONT_FILE_BYTES);
    file_close(file);
    return font_load_bytes(bytes, done, file_name, font);
}

const char* font_error_text() {
    return font_error.text;
}

int16_t font_glyph_pixel(const Font* font, int16_t code, int16_t column, int16_t row) {
    if (font == nullptr || column < 0 || column >= font->glyph_width || column >= 8) {
        return 0;
    }
    // Column 0 tests 0x80 and column 7 tests 0x01.
    return (glyph_row_bits(font, code, row) & (0x80 >> column)) != 0 ? 1 : 0;
}

int16_t font_text_width(const Font* font, const char* text) {
    if (font == nullptr || text == nullptr) {
        return 0;
    }
    return static_cast<int16_t>(std::strlen(text) * static_cast<size_t>(font->glyph_width));
}

void font_draw_glyph(const Font* font, int16_t x, int16_t y, uint8_t code, uint8_t colour,
                     int16_t background) {
    if (font == nullptr || !font->loaded) {
        return;
    }
    SurfaceWriter target(screen_pixels);
    for (int16_t row = 0; row < font->glyph_height; ++row) {
        const uint8_t bits = glyph_row_bits(font, code, row);
        // With an opaque background a blank row must still be painted, to cover what was there.
        if (bits == 0 && background < 0) {
            continue; // a blank row of transparent text
        }
        const int16_t py = static_cast<int16_t>(y + row);
        for (int16_t column = 0; column < font->glyph_width; ++column) {
            const int16_t px = static_cast<int16_t>(x + column);
            if (column < 8 && (bits & (0x80 >> column)) != 0) {
                target.put(px, py, colour);
            } else if (background >= 0) {
                target.put(px, py, static_cast<uint8_t>(background));
            }
        }
    }
}

// Answers the x just after the last character, where further text can continue. An unloaded font
// draws nothing but still advances x.
int16_t font_draw_text(const Font* font, int16_t x, int16_t y, const char* text, uint8_t colour,
                       int16_t background) {
    if (font == nullptr || text == nullptr) {
        return 0;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        // The cast keeps codes above 127 from turning negative where char is signed.
        font_draw_glyph(font, x, y, static_cast<uint8_t>(*p), colour, background);
        x = static_cast<int16_t>(x + font->glyph_width);
    }
    return x;
}

void font_draw_text_shadow(const Font* font, int16_t x, int16_t y, const char* text, uint8_t colour,
                           uint8_t shadow_colour) {
    // The shadow goes first so that the text covers it where the two overlap.
    font_draw_text(font, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), text,
                   shadow_colour, -1);
    font_draw_text(font, x, y, text, colour, -1);
}

void font_draw_text_centred(const Font* font, int16_t left, int16_t right, int16_t y,
                            const char* text, uint8_t colour, int16_t background) {
    if (font == nullptr || text == nullptr) {
        return;
    }
    // Both edges are inclusive, hence the + 1. Four characters between 0 and 319 leave 320 - 32 =
    // 288 spare pixels and start at x = 144. Text wider than the span gives a negative spare and
    // sticks out on both sides.
    const int16_t spare = static_cast<int16_t>(right - left + 1 - font_text_width(font, text));
    const int16_t x = static_cast<int16_t>(left + spare / 2);
    font_draw_text(font, x, y, text, colour, background);
}

void load_game_font() {
    font_reset(&game_font);
    if (!font_load(GAME_FONT_FILE, &game_font)) {
        fatal_error("Cannot load font file", GAME_FONT_FILE);
    }
    font_loaded = 1;
    // The false keeps this out of the teardown of a fatal error, where the font stays.
    at_exit(unload_game_font, RELEASE_FONT, false);
}

void unload_game_font() {
    // The glyphs sit in static storage, so there is nothing to free.
    font_loaded = 0;
}
