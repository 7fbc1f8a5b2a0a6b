// The game's 8 x 8 bitmap font (DFT1 files), its loader and the drawing of text into the
// drawing target, clipped as gfx_put_pixel clips.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int FONT_GLYPH_BYTES = 768;
constexpr int FONT_NAME_SIZE = 80;
constexpr size_t FONT_FILE_BYTES = 777;

struct Font {
    int16_t loaded;
    int16_t first_char;
    int16_t glyph_count;
    int16_t glyph_width;
    int16_t glyph_height;
    uint8_t glyphs[FONT_GLYPH_BYTES]; // 8 bytes per glyph, top row first, bit 7 leftmost
    char file_name[FONT_NAME_SIZE];
};

// The game font and whether it is loaded; text drawing of the screens does nothing while 0.
extern Font game_font;
extern int16_t font_loaded;

void font_reset(Font* font);
// Answers 1 on success, 0 on failure with font_error_text saying why.
int16_t font_load(const char* file_name, Font* font);
// The same from the bytes of a file already read; the name is recorded on success.
int16_t font_load_bytes(const uint8_t* bytes, size_t size, const char* file_name, Font* font);
const char* font_error_text();

int16_t font_glyph_pixel(const Font* font, int16_t code, int16_t column, int16_t row);
int16_t font_text_width(const Font* font, const char* text);
// A background below 0 is transparent.
void font_draw_glyph(const Font* font, int16_t x, int16_t y, uint8_t code, uint8_t colour,
                     int16_t background);
int16_t font_draw_text(const Font* font, int16_t x, int16_t y, const char* text, uint8_t colour,
                       int16_t background);
void font_draw_text_shadow(const Font* font, int16_t x, int16_t y, const char* text, uint8_t colour,
                           uint8_t shadow_colour);
void font_draw_text_centred(const Font* font, int16_t left, int16_t right, int16_t y,
                            const char* text, uint8_t colour, int16_t background);

// Loads MORVELIN.DFT into the game font or ends the program through fatal_error.
void load_game_font();
void unload_game_font();
