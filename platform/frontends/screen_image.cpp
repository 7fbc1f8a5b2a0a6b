/*
 * Turns the memory of a ScreenView into 32-bit host pixels and maps window points back to screen
 * pixels. Full and partial renders share one row routine per mode, which takes a half-open row
 * range. Both write each row at its place in the whole picture, so the caller passes the full-size
 * buffer even to redraw one row. Nothing is kept between calls: each one rebuilds its palette.
 */
#include "screen_image.h"

#include "text_font.h"

#include <algorithm>

namespace pc {
namespace {

uint32_t argb(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

void graphics_rows(const uint8_t* vga, const uint8_t* dac, uint32_t* pixels, int first, int end) {
    // 256 entries cover every value of a pixel byte, so the lookup below needs no range check; dac
    // must hold 768 bytes.
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] =
            argb(dac_to_8bit(dac[3 * i]), dac_to_8bit(dac[3 * i + 1]), dac_to_8bit(dac[3 * i + 2]));
    for (int i = first * SCREEN_WIDTH; i < end * SCREEN_WIDTH; ++i)
        pixels[i] = palette[vga[i]];
}

void text_rows(const ScreenView& screen, uint32_t* pixels, int first, int end) {
    uint32_t palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = argb(TEXT_PALETTE_RGB[i][0], TEXT_PALETTE_RGB[i][1], TEXT_PALETTE_RGB[i][2]);
    for (int row = first; row < end; ++row)
        for (int column = 0; column < TEXT_COLUMNS; ++column) {
            const uint8_t* cell = screen.text + 2 * (row * TEXT_COLUMNS + column);
            const Glyph& glyph = text_glyph(cell[0]);
            // Attribute 0x1F gives foreground 15 on background 1.
            uint32_t fg = palette[cell[1] & 15];
            uint32_t bg = palette[cell[1] >> 4];
            bool has_cursor =
                screen.cursor_visible && screen.cursor_row == row && screen.cursor_column == column;
            for (int y = 0; y < TEXT_CELL_HEIGHT; ++y) {
                uint8_t bits = glyph[y];
                // The cursor's scan lines count in an 8-line cell; this cell has 16.
                if (has_cursor && y / 2 >= screen.cursor_start_line &&
                    y / 2 <= screen.cursor_end_line)
                    bits = 0xFF;
                // Row 1, column 2, y 3 starts at (16 + 3) * 640 + 16 = 12176.
                uint32_t* out = pixels + (row * TEXT_CELL_HEIGHT + y) * TEXT_PIXEL_WIDTH +
                                column * TEXT_CELL_WIDTH;
                for (int x = 0; x < TEXT_CELL_WIDTH; ++x)
                    out[x] = (bits & (0x80 >> x)) ? fg : bg;
            }
        }
}

} // namespace

void render_graphics(const uint8_t* vga, const uint8_t* dac, uint32_t* pixels) {
    graphics_rows(vga, dac, pixels, 0, SCREEN_HEIGHT);
}

void render_text(const ScreenView& screen, uint32_t* pixels) {
    text_rows(screen, pixels, 0, TEXT_ROWS);
}

int screen_pixel_width(const ScreenView& screen) {
    return screen.graphics ? SCREEN_WIDTH : TEXT_PIXEL_WIDTH;
}

int screen_pixel_height(const ScreenView& screen) {
    return screen.graphics ? SCREEN_HEIGHT : TEXT_PIXEL_HEIGHT;
}

void render_screen(const ScreenView& screen, uint32_t* pixels) {
    render_screen_rows(screen, pixels, 0, screen_rows(screen));
}

void render_screen_rows(const ScreenView& screen, uint32_t* pixels, int first, int end) {
    // Clamping keeps the row loops inside the buffers; a range left empty draws nothing.
    first = std::max(first, 0);
    end = std::min(end, screen_rows(screen));
    if (screen.graphics)
        graphics_rows(screen.pixels, screen.dac, pixels, first, end);
    else
        text_rows(screen, pixels, first, end);
}

int screen_rows(const ScreenView& screen) {
    return screen.graphics ? SCREEN_HEIGHT : TEXT_ROWS;
}

int pixel_rows_per_screen_row(const ScreenView& screen) {
    return screen.graphics ? 1 : TEXT_CELL_HEIGHT;
}

Viewport fit_4_3(int window_width, int window_height) {
    Viewport view;
    // Cross-multiplied to avoid rounding: 1920 x 1080 is wider than 4:3, so the picture is 1440 x
    // 1080 at x 240.
    if (window_width * 3 > window_height * 4) {
        view.height = window_height;
        view.width = window_height * 4 / 3;
    } else {
        view.width = window_width;
        view.height = window_width * 3 / 4;
    }
    view.x = (window_width - view.width) / 2;
    view.y = (window_height - view.height) / 2;
    return view;
}

bool window_point_to_screen(int window_width, int window_height, int x, int y, int& screen_x,
                            int& screen_y) {
    const Viewport view = fit_4_3(window_width, window_height);
    // A 1 x 100 window gives height 0, which would divide by zero below; the outputs stay unset.
    if (view.width <= 0 || view.height <= 0)
        return false;
    // Multiplies before dividing to keep precision: in 1920 x 1080, x 960 gives 720 * 320 / 1440 =
    // 160.
    screen_x = std::clamp((x - view.x) * SCREEN_WIDTH / view.width, 0, SCREEN_WIDTH - 1);
    screen_y = std::clamp((y - view.y) * SCREEN_HEIGHT / view.height, 0, SCREEN_HEIGHT - 1);
    return true;
}

} // namespace pc
