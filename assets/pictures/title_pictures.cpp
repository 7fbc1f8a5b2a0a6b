// The pictures before the game proper: the maker's picture, the title with its ship, and
// the seascape behind the main menu.
#include "scenery.h"

#include <cmath>

namespace pictures {

namespace {

// Text with a dark outline, a drop shadow and a top-to-bottom metallic ramp.
void paint_title_text(Picture& p, int x, int y, const char* text, int scale, const Ramp& metal,
                      uint8_t dark) {
    // Sixteen dark copies go down first, shifted from -1 to 2 on both axes. One step up and left
    // gives the thin outline, the second step down and right the drop shadow; the metal pass must
    // follow to cover the middle.
    for (int dy = -1; dy <= 2; ++dy) {
        for (int dx = -1; dx <= 2; ++dx) {
            draw_text(p.canvas, x + dx, y + dy, text, scale, solid(dark));
        }
    }
    int h = 7 * scale;
    draw_text(p.canvas, x, y, text, scale, [&](int px, int py) {
        // v runs from 0 at the top of the text to 1 at 7 * scale below it. t climbs from 0.65 to
        // about 0.96, drops at once to 0.75 at v = 0.45 and then falls to 0.09; the drop shows as
        // a hard edge in the metal.
        double v = double(py - y) / h;
        // Bright band across the upper half, darker below: the look of polished metal.
        double t = v < 0.45 ? 0.65 + v * 0.7 : 0.75 - (v - 0.45) * 1.2;
        return metal.dither(t, px, py);
    });
}

// The game's name in tall serif capitals, 12 x 12 cells per letter.
struct TitleGlyph {
    // title_bit indexes rows without measuring the strings, so a new glyph needs twelve rows of
    // twelve characters; '#' is metal and anything else is empty.
    char c;
    const char* rows[12];
};

constexpr TitleGlyph TITLE_GLYPHS[] = {
    {'V',
     {"####....####", ".##......##.", ".##......##.", "..##....##..", "..##....##..",
      "..##....##..", "...##..##...", "...##..##...", "...##..##...", "....####....",
      "....####....", ".....##....."}},
    {'E',
     {"##########..", ".##.....##..", ".##......#..", ".##.........", ".##....#....",
      ".########...", ".##....#....", ".##.........", ".##.........", ".##......#..",
      ".##.....##..", "##########.."}},
    {'L',
     {"#####.......", ".##.........", ".##.........", ".##.........", ".##.........",
      ".##.........", ".##.........", ".##.........", ".##.........", ".##......#..",
      ".##.....##..", "##########.."}},
    {'M',
     {"###......###", ".###....###.", ".###....###.", ".####..####.", ".##.#..#.##.",
      ".##.#..#.##.", ".##..##..##.", ".##..##..##.", ".##......##.", ".##......##.",
      ".##......##.", "####....####"}},
    {'A',
     {".....##.....", ".....##.....", "....####....", "....#.##....", "...##..##...",
      "...##..##...", "..##....##..", "..########..", ".##......##.", ".##......##.",
      ".##......##.", "####....####"}},
    {'R',
     {"#########...", ".##.....##..", ".##......##.", ".##......##.", ".##.....##..",
      ".########...", ".##...##....", ".##....##...", ".##....##...", ".##.....##..",
      ".##.....##..", "####.....###"}},
    {'O',
     {"....####....", "..##....##..", ".##......##.", ".##......##.", "##........##",
      "##........##", "##........##", "##........##", ".##......##.", ".##......##.",
      "..##....##..", "....####...."}},
};

// Searches the glyph table for c and tests one cell. The range check stands before the array
// access, so callers may probe cells outside the letter. A character with no glyph gives false for
// every cell, which leaves a blank of full letter width.
bool title_bit(char c, int col, int row) {
    for (const TitleGlyph& g : TITLE_GLYPHS) {
        if (g.c == c) {
            return col >= 0 && col < 12 && row >= 0 && row < 12 && g.rows[row][col] == '#';
        }
    }
    return false;
}

// The title in bevelled metal: lit upper-left edges, shaded lower-right edges, a bright band
// across the letters, a dark outline and a drop shadow.
void paint_title_word(Picture& p, int x0, int y0, const char* word, int scale, const Ramp& metal,
                      uint8_t dark) {
    const int advance = 12 * scale + scale;
    int n = 0;
    while (word[n]) {
        ++n;
    }
    // Tells whether a picture pixel lies on metal. Both passes below find outline, shadow and
    // bevel by probing neighbours with it, so it must accept points outside the word.
    auto solid_at = [&](int x, int y) {
        // Integer division rounds toward zero, so a pixel just left of the word also gives i = 0,
        // as (24 - 25) / 39 does; the x < x0 test is what rejects it.
        int i = (x - x0) / advance;
        if (x < x0 || i >= n || y < y0) {
            return false;
        }
        int gx = (x - x0 - i * advance) / scale;
        int gy = (y - y0) / scale;
        return gx < 12 && title_bit(word[i], gx, gy);
    };
    const int w = n * advance, h = 12 * scale;
    // The dark pass marks only pixels off the metal. Its margins, two pixels up and left and up to
    // four down and right, leave room for a rim of one pixel and a shadow that reaches three.
    for (int y = y0 - 2; y < y0 + h + 5; ++y) {
        for (int x = x0 - 2; x < x0 + w + 5; ++x) {
            if (solid_at(x, y)) {
                continue;
            }
            bool shadow =
                solid_at(x - 3, y - 3) || solid_at(x - 2, y - 3) || solid_at(x - 3, y - 2);
            bool rim = false;
            for (int dy = -1; dy <= 1 && !rim; ++dy) {
                for (int dx = -1; dx <= 1 && !rim; ++dx) {
                    rim = solid_at(x + dx, y + dy);
                }
            }
            if (rim || shadow) {
                p.canvas.plot(x, y, dark);
            }
        }
    }
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (!solid_at(x, y)) {
                continue;
            }
            double v = double(y - y0) / h;
            double t = v < 0.42 ? 0.55 + v : 0.8 - (v - 0.42) * 1.1;
            // Edges override the ramp, and the lit edge is tested first: a pixel open on both its
            // left and its right is lit, not shaded.
            if (!solid_at(x - 1, y) || !solid_at(x, y - 1)) {
                t = 1.0;
            } else if (!solid_at(x + 1, y) || !solid_at(x, y + 1)) {
                t = 0.12;
            } else if (!solid_at(x - 2, y - 2)) {
                t += 0.2;
            }
            p.canvas.plot(x, y, metal.dither(t, x, y));
        }
    }
}

// An eight-pointed compass rose: long points at the four winds, short between, each point
// lit on one side and shaded on the other.
void paint_compass_rose(Picture& p, double cx, double cy, double r, const Ramp& light,
                        const Ramp& dark) {
    // Only a ring is drawn: a light outer band, a dark line inside it, and nearer the centre each
    // pixel returns its own colour so the background stays. With r = 44 the disc radius is 31.7
    // and the light band about 3 pixels wide.
    p.canvas.fill_ellipse(cx, cy, r * 0.72, r * 0.72, [&](int x, int y) {
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / (r * 0.72);
        return d > 0.9 ? light.at(0.5) : d > 0.84 ? dark.at(0.1) : p.canvas.get(x, y);
    });
    // Sixteen points, 22.5 degrees apart, starting straight up and going clockwise: every fourth
    // has the full length, those halfway between have 0.62 of it, and the odd ones 0.4.
    for (int i = 0; i < 16; ++i) {
        double ang = i * 3.14159265 / 8;
        double len = i % 4 == 0 ? r : i % 2 == 0 ? r * 0.62 : r * 0.4;
        double w = i % 4 == 0 ? r * 0.14 : r * 0.1;
        double tx = cx + std::sin(ang) * len, ty = cy - std::cos(ang) * len;
        // The base corners lie a quarter turn to either side of the point's direction. With the
        // centre and the tip they make two triangles sharing the middle line, one filled from the
        // light ramp and one from the dark.
        double lx = cx + std::sin(ang - 1.5708) * w, ly = cy - std::cos(ang - 1.5708) * w;
        double rx = cx + std::sin(ang + 1.5708) * w, ry = cy - std::cos(ang + 1.5708) * w;
        std::vector<Point> left = {{cx, cy}, {lx, ly}, {tx, ty}};
        std::vector<Point> right = {{cx, cy}, {tx, ty}, {rx, ry}};
        double base = i % 4 == 0 ? 0.9 : i % 2 == 0 ? 0.7 : 0.5;
        p.canvas.fill_polygon(left, [&](int x, int y) { return light.dither(base, x, y); });
        p.canvas.fill_polygon(right, [&](int x, int y) { return dark.dither(base * 0.8, x, y); });
    }
    p.canvas.fill_ellipse(cx, cy, r * 0.08, r * 0.08, solid(dark.at(0.0)));
}

// A three-masted merchant ship with high castles, seen from the side, bow to the right.
void paint_carrack(Picture& p, double x, double waterline, double s, const Material& hull,
                   const Material& sail) {
    // Hull: sheer line rising to the stern castle (left) and the forecastle (right).
    std::vector<Point> body = {{x, waterline - 26 * s},          {x + 14 * s, waterline - 24 * s},
                               {x + 22 * s, waterline - 15 * s}, {x + 70 * s, waterline - 14 * s},
                               {x + 78 * s, waterline - 21 * s}, {x + 96 * s, waterline - 22 * s},
                               {x + 90 * s, waterline - 6 * s},  {x + 80 * s, waterline + 2 * s},
                               {x + 16 * s, waterline + 2 * s},  {x + 4 * s, waterline - 8 * s}};
    // v goes from 0 at the stern castle's top, 26 * s above the waterline, to 1 at 2 * s below it,
    // so the side darkens downwards. Alternate planks lose 0.1, and no plank is taken as thinner
    // than one pixel however small s is.
    p.canvas.fill_polygon(body, [&](int px, int py) {
        double v = (py - (waterline - 26 * s)) / (28 * s);
        int plank = int((py - waterline) / std::max(1.0, 2 * s)) & 1;
        double t = 0.75 - v * 0.55 - plank * 0.1;
        return shade(hull, t, px, py);
    });
    // A gold wale and gun ports along the side.
    for (int px = int(x + 6 * s); px < int(x + 88 * s); ++px) {
        p.canvas.plot(px, int(waterline - 9 * s), GOLD);
    }
    for (double gx = x + 26 * s; gx < x + 70 * s; gx += 9 * s) {
        p.canvas.fill_rect(int(gx), int(waterline - 12 * s), int(gx + 2 * s),
                           int(waterline - 11 * s + s), solid(OUTLINE));
    }
    // Masts, yards and sails: two square sails on the main and fore masts, a lateen aft.
    struct Mast {
        double mx, height, width;
    };
    const Mast masts[] = {{48 * s, 78 * s, 22 * s}, {76 * s, 62 * s, 16 * s}};
    for (const Mast& m : masts) {
        p.canvas.fill_rect(int(x + m.mx), int(waterline - 14 * s - m.height), int(x + m.mx + s),
                           int(waterline - 14 * s), solid(DARK_WOOD));
        for (int k = 0; k < 2; ++k) {
            // k = 0 is the lower sail and k = 1 the upper, placed by fractions of the mast's
            // height. On the 78-unit mast the lower one hangs from 42.9 down to 7.8 units above
            // the deck line and the upper from 74.1 down to 46.8.
            double top = waterline - 14 * s - m.height * (k == 0 ? 0.55 : 0.95);
            double bottom = waterline - 14 * s - m.height * (k == 0 ? 0.1 : 0.6);
            double w = m.width * (k == 0 ? 1.0 : 0.7);
            // The foot reaches 1.08 of w to the right but only 0.95 to the left, so the sail leans
            // towards the bow as if filled from astern.
            std::vector<Point> sq = {{x + m.mx - w, top},
                                     {x + m.mx + w, top},
                                     {x + m.mx + w * 1.08, bottom},
                                     {x + m.mx - w * 0.95, bottom}};
            p.canvas.fill_polygon(sq, [&](int px, int py) {
                double u = (px - (x + m.mx - w)) / (2 * w);
                double v = (py - top) / (bottom - top);
                double belly = std::sin(v * 3.14159) * 0.25;
                double t = 0.85 - u * 0.55 + belly - 0.1 * v;
                return shade(sail, t, px, py);
            });
            p.canvas.line(x + m.mx - w - 1, top, x + m.mx + w + 1, top, DARK_WOOD);
            // This runs for both masts, so each lower sail carries the cross.
            if (k == 0) {
                // A red cross on the main course.
                int ccx = int(x + m.mx), ccy = int((top + bottom) / 2);
                p.canvas.fill_rect(ccx - int(2 * s), ccy - int(7 * s), ccx + int(2 * s),
                                   ccy + int(7 * s), solid(RED));
                p.canvas.fill_rect(ccx - int(6 * s), ccy - int(2 * s), ccx + int(6 * s),
                                   ccy + int(2 * s), solid(RED));
            }
        }
        // Pennant at the masthead.
        double ty = waterline - 14 * s - m.height;
        std::vector<Point> flag = {
            {x + m.mx + s, ty}, {x + m.mx + 12 * s, ty + 2 * s}, {x + m.mx + s, ty + 4 * s}};
        p.canvas.fill_polygon(flag, solid(RED));
    }
    double mz = x + 18 * s;
    p.canvas.fill_rect(int(mz), int(waterline - 70 * s), int(mz + s), int(waterline - 24 * s),
                       solid(DARK_WOOD));
    std::vector<Point> lateen = {{mz - 14 * s, waterline - 30 * s},
                                 {mz + 6 * s, waterline - 72 * s},
                                 {mz + 10 * s, waterline - 30 * s}};
    p.canvas.fill_polygon(lateen, [&](int px, int py) {
        return shade(sail, 0.75 - (px - mz + 14 * s) / (30 * s) * 0.5, px, py);
    });
    p.canvas.line(mz - 14 * s, waterline - 30 * s, mz + 6 * s, waterline - 72 * s, DARK_WOOD);
    // Bowsprit and rigging lines.
    p.canvas.line(x + 92 * s, waterline - 20 * s, x + 112 * s, waterline - 34 * s, DARK_WOOD);
    // The rope ends repeat the mastheads from the table: 14 + 78 = 92 for the mast at 48 and 14 +
    // 62 = 76 for the one at 76. If a mast's height or place changes, these lines must change too,
    // or the ropes end in the air.
    p.canvas.line(x + 112 * s, waterline - 34 * s, x + 76 * s, waterline - 76 * s, WOOD);
    p.canvas.line(x + 48 * s, waterline - 92 * s, x + 76 * s, waterline - 76 * s, WOOD);
    p.canvas.line(x + 48 * s, waterline - 92 * s, x + 4 * s, waterline - 26 * s, WOOD);
    p.canvas.line(x + 2 * s, waterline - 26 * s, x + 22 * s, waterline - 26 * s, LIGHT_WOOD);
}

} // namespace

void draw_intro(Picture& p) {
    Ramp night = p.palette.ramp(28, {hex(0x02040c), hex(0x0a1634), hex(0x1c3060)});
    Ramp star = p.palette.ramp(6, {hex(0x404868), hex(0xfffff0)});
    Ramp gold = p.palette.ramp(16, {hex(0x4a2a08), hex(0xc08a20), hex(0xfff2a8)});
    Ramp bronze = p.palette.ramp(10, {hex(0x1a0e04), hex(0x8a5a1c)});
    Ramp sea = p.palette.ramp(12, {hex(0x02040a), hex(0x142448), hex(0x8a9ac8)});
    uint8_t ink = p.palette.ramp(1, {hex(0x000000)}).first;
    p.canvas.fill([&](int x, int y) {
        double dx = (x - 160) / 200.0, dy = (y - 80) / 140.0;
        double t = 1.0 - std::sqrt(dx * dx + dy * dy) * 1.4;
        return night.dither(t, x, y);
    });
    paint_stars(p, 150, 160, star, 3);
    // A crescent moon and its path on the dark sea; a ship's silhouette on the horizon.
    Ramp moon = p.palette.ramp(6, {hex(0x6a6a60), hex(0xfffce8)});
    // The crescent is a disc with a bite taken out: pixels within 8 of (266, 31) keep what is
    // already there, so sky and stars must be painted before it.
    p.canvas.fill_ellipse(262, 34, 9, 9, [&](int x, int y) {
        double d = std::hypot(x + 0.5 - 266.0, y + 0.5 - 31.0);
        return d < 8.0 ? p.canvas.get(x, y) : moon.dither(0.6 + (262 - x) / 20.0, x, y);
    });
    p.canvas.fill_rect(0, 172, 319, 199, [&](int x, int y) {
        double wave = fbm(x / 16.0, y / 1.5, 3, 5);
        // A bell curve around x = 258, down to 0.37 of its height 22 pixels to either side. Where
        // the wave noise is 0.55 or less only 0.3 of it is left, which breaks the light into
        // glints.
        double path = std::exp(-std::pow((x - 258) / 22.0, 2)) * (wave > 0.55 ? 1.0 : 0.3);
        return sea.dither(0.15 + (y - 172) / 100.0 + path * 0.75, x, y);
    });
    // The hull reaches down to row 177 while the sea starts at 172, so it has to follow the sea
    // fill.
    p.canvas.fill_polygon({{236, 172}, {270, 172}, {265, 177}, {241, 177}}, solid(night.at(0.0)));
    p.canvas.fill_polygon({{253, 148}, {263, 170}, {242, 170}},
                          [&](int x, int y) { return star.dither(0.15 + (263 - x) / 60.0, x, y); });
    p.canvas.line(253, 144, 253, 172, night.at(0.0));
    paint_compass_rose(p, 160, 72, 44, gold, bronze);
    const char* maker = "THE VELMARO TEAM";
    paint_title_text(p, 160 - text_width(maker, 2) / 2, 130, maker, 2, gold, ink);
    const char* presents = "PRESENTS";
    paint_title_text(p, 160 - text_width(presents, 1) / 2, 154, presents, 1, gold, ink);
}

void draw_splash(Picture& p) {
    SkyStyle sky;
    sky.sky = p.palette.ramp(32, {hex(0x180c30), hex(0x6a2a5a), hex(0xe86a3a), hex(0xffd080)});
    sky.cloud = p.palette.ramp(12, {hex(0x3a1a38), hex(0xffa070)});
    sky.sun_x = 100;
    sky.sun_y = 140;
    sky.glow = 0.3;
    sky.clouds = 0.6;
    sky.seed = 21;
    Ramp sun = p.palette.ramp(6, {hex(0xffc060), hex(0xfffce0)});
    Ramp gold = p.palette.ramp(16, {hex(0x3a1c04), hex(0xd09a28), hex(0xfff6c0)});
    Material hills{p.palette.ramp(8, {hex(0x200c20), hex(0x5a2a40)}), 0.05, 4.0, 22};
    Material hull{p.palette.ramp(14, {hex(0x140804), hex(0x8a4a20)}), 0.08, 2.0, 23};
    Material sail{p.palette.ramp(14, {hex(0x3a1c2a), hex(0xb87868), hex(0xffd8a0)}), 0.05, 3.0, 24};
    uint8_t ink = p.palette.ramp(1, {hex(0x0a0404)}).first;
    const int axis = 142;
    paint_sky(p, sky, axis);
    paint_sun(p, 100, 136, 15, sun);
    paint_hills(p, 0, 319, ridge(136, 7, 50, 25), axis, hills, 0.3, 0.4);
    WaterStyle w;
    w.far_colour = hex(0x8a3a4a);
    w.near_colour = hex(0x140a24);
    w.reflect_far = 0.65;
    w.reflect_near = 0.35;
    w.sun_x = 100;
    w.seed = 26;
    // The water goes in before the ship: the hull's foot, near row 178, lies well below the
    // horizon at 142 and would otherwise be painted over.
    paint_water(
        p, [&](int, int y) { return y >= axis; }, axis, w);
    paint_carrack(p, 150, 176, 1.05, hull, sail);
    // The ship's own reflection under its hull, broken by the waves.
    w.reflect_far = 0.45;
    // w is reused, so its colours and seed carry over from the first pass; only the reflection
    // strengths and sun_x change.
    w.reflect_near = 0.35;
    w.sun_x = -1;
    paint_water(
        p, [&](int x, int y) { return y > 178 && x >= 152 && x <= 252; }, 178, w);
    // Seven letters of 13 cells at 3 pixels, less the 3-pixel gap after the last one, make 270, so
    // the word starts at x = 25. The literals repeat the letter count and the scale; change them
    // together.
    paint_title_word(p, 160 - (7 * 13 * 3 - 3) / 2, 12, "VELMARO", 3, gold, ink);
    const char* sub = "A MEDITERRANEAN TRADING GAME";
    paint_title_text(p, 160 - text_width(sub, 1) / 2, 56, sub, 1, gold, ink);
    paint_title_text(p, 30, 180, "1487", 1, gold, ink);
}

void draw_menu(Picture& p) {
    SkyStyle sky;
    sky.sky = p.palette.ramp(30, {hex(0x10245a), hex(0x4a78b8), hex(0xf8d8a8)});
    sky.cloud = p.palette.ramp(12, {hex(0x5a6080), hex(0xfff0e0)});
    sky.sun_x = 260;
    sky.sun_y = 110;
    sky.glow = 0.25;
    sky.clouds = 0.55;
    sky.seed = 31;
    Material far{p.palette.ramp(8, {hex(0x4a5a7a), hex(0x8a98b0)}), 0.05, 4.0, 32};
    Material cliff{p.palette.ramp(16, {hex(0x2a2018), hex(0xd8b888)}), 0.15, 2.5, 33};
    Ramp green = p.palette.ramp(10, {hex(0x14240e), hex(0x6a8a3a)});
    Material hull{p.palette.ramp(12, {hex(0x140804), hex(0x8a5028)}), 0.08, 2.0, 34};
    Material sail{p.palette.ramp(12, {hex(0x5a5a60), hex(0xfff8e8)}), 0.05, 3.0, 35};
    const int axis = 128;
    paint_sky(p, sky, axis);
    paint_hills(p, 120, 319, ridge(122, 6, 40, 36), axis, far, 0.5, 0.5);
    // A headland on the left: a grassy top, a sheer cliff, its foot in the sea.
    Profile head = [](int x) {
        // The cliff fill, the trees, the water mask and the surf each ask head for the edge again,
        // so it must depend on x alone; the noise therefore takes a fixed second coordinate and
        // seed.
        double jag = (fbm(x / 4.0, 3.0, 3, 41) - 0.5) * 6;
        if (x < 70) {
            return 56 + x * 0.22 + jag * 0.5;
        }
        if (x < 92) {
            return 71 + (x - 70) * 2.8 + jag;
        }
        // Before the noise, the three slopes meet almost without a step: 71.4 against 71 at x = 70
        // and 132.6 against 132 at x = 92. This last one passes the bottom row, 199, near x = 107.
        return 132 + (x - 92) * 4.5 + jag;
    };
    p.canvas.fill_below(0, 130, head, 199, [&](int x, int y) {
        double depth = y - head(x);
        double face = x >= 66 ? 0.25 : 0.0; // the cliff face turns away from the light
        double strata = fbm(x / 14.0, y / 2.2, 3, 42);
        double cracks = fbm(x / 2.0, y / 12.0, 2, 43);
        // Ledges: a lit top edge over a shadowed underside, wandering with the rock.
        double layer = y / 6.0 + fbm(x / 10.0, y / 10.0, 3, 44) * 4.0;
        double f = layer - std::floor(layer);
        // f grows downwards through one ledge, so the dark last fifth of a ledge sits right above
        // the lit top of the next.
        double ledge = f < 0.18 ? 0.22 : f > 0.8 ? -0.22 : 0.0;
        double t = 0.62 - face - depth / 300.0 + (strata - 0.5) * 0.6 + ledge +
                   (cracks > 0.66 ? -0.35 : 0.0);
        return shade(cliff, t, x, y);
    });
    for (int i = 0; i < 40; ++i) {
        double x = hash01(i, 1, 37) * 74;
        paint_tree_clump(p, x, head(int(x)) + 1, 1.5 + hash01(i, 2, 37) * 2.5, green, 38 + i);
    }
    paint_cylinder(p, 28, 44, 64, 5, 6, cliff);
    paint_merlons(p, 22, 34, 44, 2, 2, 1, cliff, 0.8);
    WaterStyle w;
    w.far_colour = hex(0x6a88b0);
    w.near_colour = hex(0x0a1e3a);
    w.reflect_far = 0.55;
    w.reflect_near = 0.25;
    w.sun_x = 260;
    w.seed = 39;
    // The mask leaves out the headland, using the same right limit, 130, as the cliff fill. If the
    // two differ, water covers rock or a strip is left without water.
    paint_water(
        p, [&](int x, int y) { return y >= axis && !(x <= 130 && y >= std::lround(head(x))); },
        axis, w);
    // Surf where the cliffs meet the sea.
    for (int x = 0; x <= 132; ++x) {
        double h = head(x);
        // Foam takes up to three rows just above the rock edge and only below the horizon row, so
        // it begins near x = 92. It has to follow the water pass, which would cover it.
        for (int y = int(h) - 3; y < int(h); ++y) {
            if (y > axis && hash01(x, y, 40) > 0.35) {
                p.canvas.plot(x, y, 231);
            }
        }
    }
    paint_carrack(p, 118, 172, 0.72, hull, sail);
}

} // namespace pictures
