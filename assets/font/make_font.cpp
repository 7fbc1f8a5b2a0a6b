// Builds the game font from its glyph sheet, or renders the sheet as a preview picture.
//   make_font <glyphs.txt> <MORVELIN.DFT>
//   make_font --preview <glyphs.txt> <font.png>

#include "canvas.h"
#include "interface_colours.h"
#include "sheet.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int FIRST_CODE = 32;
constexpr int GLYPH_COUNT = 96;
// Width and height of a glyph in pixels. A row fits one byte, so the bit masks below depend on
// this being 8.
constexpr int CELL = 8;

using Glyphs = std::array<std::array<uint8_t, CELL>, GLYPH_COUNT>;

using asset_io::fail;

// Reads the sheet; every code 32..127 must appear once, in order, with ink only inside the
// 7 x 7 area that leaves room for the shadow.
bool read_sheet(const std::string& path, Glyphs& glyphs) {
    asset_io::Sheet sheet(path);
    if (!sheet.is_open())
        return fail(path, "cannot open");
    std::string line;
    int next_code = FIRST_CODE;
    while (sheet.next(line)) {
        // Kept from the glyph line, because reading the rows moves the sheet on. An early end is
        // thus reported against the glyph it belongs to.
        const std::string where = sheet.where();
        std::istringstream words(line);
        std::string keyword;
        // A line without a number leaves -1 here and a word that is no number gives 0. Neither can
        // match next_code, which starts at 32.
        int code = -1;
        words >> keyword >> code;
        if (keyword != "glyph")
            return fail(where, "expected a glyph line");
        if (code != next_code)
            return fail(where, "expected glyph " + std::to_string(next_code));
        auto& rows = glyphs[size_t(code - FIRST_CODE)];
        for (int r = 0; r < CELL; ++r) {
            if (!sheet.next_row(line))
                return fail(where, "glyph ends early");
            if (line.size() != CELL || line.find_first_not_of("#.") != std::string::npos)
                return fail(sheet.where(), "row must be 8 of '#' or '.'");
            uint8_t bits = 0;
            // The leftmost character becomes the highest bit, so ".##....." is stored as 0x60.
            for (int c = 0; c < CELL; ++c)
                if (line[size_t(c)] == '#')
                    bits |= uint8_t(0x80 >> c);
            // Bit 0 is the rightmost column. draw_shadowed repeats the ink one pixel right and
            // down, so ink here would throw its shadow into the neighbouring cell.
            if ((r == CELL - 1 && bits) || (bits & 0x01))
                return fail(sheet.where(), "ink in the shadow column or row");
            rows[size_t(r)] = bits;
        }
        ++next_code;
    }
    // next_code has stopped at the first code not read, so the message can name it.
    if (next_code != FIRST_CODE + GLYPH_COUNT)
        return fail(path, "missing glyphs from " + std::to_string(next_code));
    return true;
}

bool write_font(const std::string& path, const Glyphs& glyphs) {
    // Nine header bytes, then eight row bytes for each glyph in code order, top row first: 9 + 96
    // * 8 = 777 bytes in all.
    std::vector<uint8_t> out = {'D', 'F', 'T', '1', 1, FIRST_CODE, GLYPH_COUNT, CELL, CELL};
    for (const auto& rows : glyphs)
        out.insert(out.end(), rows.begin(), rows.end());
    return asset_io::write_file(path, out) || fail(path, "cannot write");
}

using asset_io::Canvas;
using asset_io::Rgb;
using asset_io::rgb_from6;

// Looks a scene colour up by its index and scales its 6-bit components to 8 bits. An index not in
// the table gives black.
Rgb preset(int index) {
    for (const auto& c : SCENE_COLOURS)
        if (c.index == index)
            return rgb_from6(c.red, c.green, c.blue);
    return {};
}

void draw_text(Canvas& canvas, const Glyphs& glyphs, int x, int y, int scale,
               const std::string& text, Rgb colour) {
    // Read as unsigned so that bytes above 127 do not turn negative. A character outside the font
    // draws nothing but still advances one cell, keeping the rest of the line in its columns.
    for (unsigned char ch : text) {
        if (ch >= FIRST_CODE && ch < FIRST_CODE + GLYPH_COUNT)
            for (int r = 0; r < CELL; ++r)
                for (int c = 0; c < CELL; ++c)
                    if (glyphs[ch - FIRST_CODE][size_t(r)] & (0x80 >> c))
                        canvas.fill_rect(x + c * scale, y + r * scale, scale, scale, colour);
        x += CELL * scale;
    }
}

// The font drawn as in the game: one pixel shadow down and right, then the text.
void draw_shadowed(Canvas& canvas, const Glyphs& glyphs, int x, int y, int scale,
                   const std::string& text, Rgb colour) {
    // One font pixel is scale canvas pixels, hence the offset. The shadow goes first so that the
    // text covers it where they overlap.
    draw_text(canvas, glyphs, x + scale, y + scale, scale, text, preset(UI_SHADOW));
    draw_text(canvas, glyphs, x, y, scale, text, colour);
}

bool write_preview(const std::string& path, const Glyphs& glyphs) {
    constexpr int scale = 3;
    const Rgb bright = preset(UI_BRIGHT), text = preset(UI_TEXT), gold = preset(UI_GOLD);
    // Sixteen columns, each 12 font pixels wide, plus a margin of 8 on both sides: 592 pixels
    // across.
    Canvas canvas(16 * 12 * scale + 16, 470, preset(UI_PANEL));
    for (int g = 0; g < GLYPH_COUNT; ++g) {
        // Glyph 33, the letter A, falls in column 1 of row 2, so it is drawn at x 44, y 80.
        const int x = 8 + (g % 16) * 12 * scale, y = 8 + (g / 16) * 12 * scale;
        // The dark tile starts one font pixel before the cell and spans ten, leaving a one-pixel
        // border around its eight.
        canvas.fill_rect(x - scale, y - scale, 10 * scale, 10 * scale, rgb_from6(10, 6, 2));
        draw_shadowed(canvas, glyphs, x, y, scale, std::string(1, char(FIRST_CODE + g)), bright);
    }
    // Below the six glyph rows, at 232. The six sample lines take 22 pixels each, so the parchment
    // starts at 364 and fills the remaining 106.
    int y = 8 + 6 * 12 * scale + 8;
    const std::vector<std::pair<std::string, Rgb>> samples = {
        {"PORT OF VENICE  12.03.1487  08:00", bright}, {"DUCATS: 1250  HULL:85 SAIL:90", text},
        {"PRICE: 520 +15% -10% <NEXT> 3/8", gold},     {"CAPTAIN'S LOG: ARRIVED! STORM?", text},
        {"Mixed case: the quick brown fox", text},     {"jumps over gypsy quays; {x_y}", text}};
    for (const auto& [line, colour] : samples) {
        draw_shadowed(canvas, glyphs, 8, y, 2, line, colour);
        y += 11 * 2;
    }
    // The book page: dark blue ink on parchment, without a shadow.
    canvas.fill_rect(0, y, canvas.width(), canvas.height() - y, rgb_from6(52, 44, 30));
    draw_text(canvas, glyphs, 8, y + 8, 2, "CAPTAIN: MARCO DE LUCA_", preset(UI_INK));
    draw_text(canvas, glyphs, 8, y + 30, 2, "HOME PORT: < RAGUSA >", preset(UI_INK));
    return canvas.save_png(path) || fail(path, "cannot write");
}

} // namespace

int main(int argc, char** argv) {
    const bool preview = argc == 4 && std::string(argv[1]) == "--preview";
    if (argc != 3 && !preview) {
        std::fprintf(stderr, "usage: make_font [--preview] <glyphs.txt> <output>\n");
        return 2;
    }
    Glyphs glyphs{};
    // The sheet is the last argument but one in both forms, while the output is the last. Nothing
    // is written unless the whole sheet was read without error.
    if (!read_sheet(argv[argc - 2], glyphs))
        return 1;
    return (preview ? write_preview(argv[3], glyphs) : write_font(argv[2], glyphs)) ? 0 : 1;
}
