// Renders the pictures in a data directory to PNG files the way the game shows them: the
// palette file loaded, the screen's colour preset applied, and the areas that the screen's
// panels and buttons cover outlined. Also writes contact-sheet.png with all pictures.
//
// usage: preview_pictures DATA_DIR OUT_DIR
#include "canvas.h"
#include "catalogue.h"
#include "interface_colours.h"
#include "map_layout.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using asset_io::Canvas;
using asset_io::Rgb;
using pictures::Preset;

// A rectangle in picture pixels, so the last column it covers is x + w - 1 and the last row y + h
// - 1.
struct Rect {
    int x, y, w, h;
};

// One picture as the display holds it: pixels are indexes into dac, so changing a dac entry
// recolours every pixel that uses it without touching the pixels.
struct Screen {
    std::array<uint8_t, pictures::PICTURE_BYTES> pixels{};
    std::array<std::array<uint8_t, 3>, 256> dac{}; // 6-bit
};

// Reads the whole file into out and accepts it if it holds at least need bytes, so a longer file
// passes too. A file that cannot be opened leaves the stream failed but not at its end, which
// gives false.
bool read_file(const std::string& path, size_t need, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof() ? out.size() >= need : false;
}

// The colour presets of the game's screens, as the game sets them.
void apply_preset(Screen& s, Preset preset) {
    // Without a preset the picture keeps the colours of its own palette file.
    if (preset == Preset::None) {
        return;
    }
    // The two flags select the colour set: Menu passes false, false, Book passes true, true, and
    // the other presets pass true, false.
    for_each_preset_colour(preset != Preset::Menu, preset == Preset::Book,
                           [&](const InterfaceColour& c) {
                               s.dac[c.index] = {c.red, c.green, c.blue};
                           });
}

// Both files must load before s is written, so a false return leaves s as it was. The preset goes
// on last because its colours have to replace those of the palette file.
bool load_screen(const std::string& dir, const std::string& name, Preset preset, Screen& s) {
    std::vector<uint8_t> raw, pal;
    if (!read_file(dir + "/" + name + ".RAW", pictures::PICTURE_BYTES, raw) ||
        !read_file(dir + "/" + name + ".PAL", pictures::PALETTE_BYTES, pal)) {
        return false;
    }
    // One component above 63 marks the whole palette as 8-bit, and then all components are divided
    // by 4, so 252 becomes 63. Otherwise they are taken as 6-bit already.
    bool eight_bit = false;
    for (int i = 0; i < pictures::PALETTE_BYTES; ++i) {
        eight_bit = eight_bit || pal[i] > 63;
    }
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) {
            s.dac[i][c] = eight_bit ? pal[i * 3 + c] / 4 : pal[i * 3 + c];
        }
    }
    std::copy(raw.begin(), raw.begin() + pictures::PICTURE_BYTES, s.pixels.begin());
    apply_preset(s, preset);
    return true;
}

// Draws the picture with its top-left corner at (ox, oy) of the output, turning one picture pixel
// into a block of scale by scale.
void put_screen(Canvas& img, const Screen& s, int ox, int oy, int scale) {
    for (int y = 0; y < pictures::HEIGHT; ++y) {
        for (int x = 0; x < pictures::WIDTH; ++x) {
            const auto& c = s.dac[s.pixels[y * pictures::WIDTH + x]];
            img.fill_rect(ox + x * scale, oy + y * scale, scale, scale,
                          asset_io::rgb_from6(c[0], c[1], c[2]));
        }
    }
}

// Outline in screen pixels, drawn one output pixel wide.
void outline(Canvas& img, Rect r, int scale, Rgb colour) {
    // The far edges stop one output pixel before the next picture pixel begins. At scale 2, {8, 8,
    // 188, 88} runs from x 16 to 391 and from y 16 to 191.
    int x0 = r.x * scale, y0 = r.y * scale;
    int x1 = (r.x + r.w) * scale - 1, y1 = (r.y + r.h) * scale - 1;
    for (int x = x0; x <= x1; ++x) {
        img.put(x, y0, colour);
        img.put(x, y1, colour);
    }
    for (int y = y0; y <= y1; ++y) {
        img.put(x0, y, colour);
        img.put(x1, y, colour);
    }
}

void line(Canvas& img, int xa, int ya, int xb, int yb, int scale, Rgb colour) {
    // Stepping along the longer axis in output pixels keeps neighbouring points at most one pixel
    // apart, so the line has no gaps.
    int steps = std::max(std::abs(xb - xa), std::abs(yb - ya)) * scale;
    for (int i = 0; i <= steps; ++i) {
        // When both ends coincide steps is 0, and the test avoids dividing by it. Adding scale / 2
        // below moves the point to the middle of its scaled block.
        double t = steps ? double(i) / steps : 0.0;
        img.put(int((xa + (xb - xa) * t) * scale + scale / 2),
                int((ya + (yb - ya) * t) * scale + scale / 2), colour);
    }
}

// Characters advance by 6 pixels, 5 for the glyph and 1 for the gap. A character the font lacks
// leaves a blank cell.
void label(Canvas& img, int x, int y, const std::string& text) {
    for (char c : text) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (pictures::glyph_bit(c, col, row)) {
                    img.put(x + col, y + row, {240, 230, 200});
                }
            }
        }
        x += 6;
    }
}

// What each screen draws over its picture, outlined for review.
void outline_covered(Canvas& img, const pictures::PictureEntry& entry, int scale) {
    // The rectangles are only collected here and drawn at the end, so on the map they lie over the
    // route lines. A picture that matches no branch gets no outlines.
    std::vector<Rect> rects;
    if (entry.port) {
        rects.push_back({8, 8, 188, 88});
        for (int y : {28, 48, 68, 88, 112, 138, 166}) {
            rects.push_back({224, y, 92, 16});
        }
    } else if (entry.name == "MENU") {
        for (int y : {50, 78, 106, 134}) {
            rects.push_back({224, y, 92, 22});
        }
    } else if (entry.name == "BOOK") {
        rects = {{66, 66, 150, 14},  {60, 92, 26, 18},  {194, 92, 26, 18},  {60, 116, 26, 18},
                 {194, 116, 26, 18}, {60, 140, 26, 18}, {194, 140, 26, 18}, {64, 164, 104, 12},
                 {178, 164, 48, 12}, {90, 94, 92, 14},  {90, 118, 92, 14},  {90, 142, 92, 14},
                 {48, 40, 170, 10}};
    } else if (entry.name == "CABIN") {
        rects = {{30, 8, 46, 16},   {82, 8, 46, 16},   {134, 8, 46, 16},
                 {186, 8, 84, 16},  {42, 28, 60, 16},  {108, 28, 78, 16},
                 {192, 28, 46, 16}, {244, 28, 46, 16}, {8, 178, 304, 16}};
    } else if (entry.name == "MAP") {
        for (const pictures::MapRoute& r : pictures::MAP_ROUTES) {
            const auto& a = pictures::MAP_PORTS[r.a];
            const auto& b = pictures::MAP_PORTS[r.b];
            line(img, a.x, a.y, b.x, b.y, scale, {255, 220, 60});
        }
        for (const pictures::MapPort& p : pictures::MAP_PORTS) {
            // Seven pixels either side of the port's centre pixel make the box 15 wide and high.
            rects.push_back({p.x - 7, p.y - 7, 15, 15});
        }
        rects.push_back({6, 112, 154, 64});
        rects.push_back({8, 178, 304, 16});
    }
    for (const Rect& r : rects) {
        outline(img, r, scale, {255, 60, 200});
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1], out = argv[2];
    const auto& catalogue = pictures::picture_catalogue();
    constexpr int columns = 4, gap = 6, caption = 12;
    // Rounds up so that a partly filled last row still gets space: 9 pictures in 4 columns need (9
    // + 3) / 4 = 3 rows.
    const int rows = int(catalogue.size() + columns - 1) / columns;
    Canvas sheet(columns * (pictures::WIDTH + gap) + gap,
                 rows * (pictures::HEIGHT + gap + caption) + gap, {24, 24, 24});
    int index = 0;
    for (const pictures::PictureEntry& entry : catalogue) {
        Screen s;
        // The first failure ends the run. PNGs already written stay, but the contact sheet is
        // saved only after the loop and so is missing.
        if (!load_screen(data, entry.name, entry.preset, s)) {
            std::fprintf(stderr, "cannot load %s from %s\n", entry.name.c_str(), data.c_str());
            return 1;
        }
        constexpr int scale = 2;
        Canvas img(pictures::WIDTH * scale, pictures::HEIGHT * scale, {0, 0, 0});
        put_screen(img, s, 0, 0, scale);
        outline_covered(img, entry, scale);
        if (!img.save_png(out + "/" + entry.name + ".png")) {
            std::fprintf(stderr, "cannot write %s/%s.png\n", out.c_str(), entry.name.c_str());
            return 1;
        }
        // Picture 5 falls in column 1 of row 1, so cx = 6 + 326 = 332 and cy = 6 + 218 = 224.
        int cx = gap + (index % columns) * (pictures::WIDTH + gap);
        int cy = gap + (index / columns) * (pictures::HEIGHT + gap + caption);
        label(sheet, cx, cy, entry.name);
        // The sheet gets the bare picture below its caption, since the outlines were drawn on img
        // alone.
        put_screen(sheet, s, cx, cy + caption, 1);
        ++index;
    }
    if (!sheet.save_png(out + "/contact-sheet.png")) {
        std::fprintf(stderr, "cannot write %s/contact-sheet.png\n", out.c_str());
        return 1;
    }
    return 0;
}
