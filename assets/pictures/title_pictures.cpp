// The pictures before the game proper: the maker's picture, the title with its ship, and
// the seascape behind the main menu.
#include "assets/pictures/scenery.h"

#include <cmath>

namespace pictures {

namespace {

constexpr uint8_t OUTLINE = 224, DARK_WOOD = 225, WOOD = 226, LIGHT_WOOD = 227;
constexpr uint8_t RED = 235, GOLD = 237;

// Text with a dark outline, a drop shadow and a top-to-bottom metallic ramp.
void paint_title_text(Picture& p, int x, int y, const char* text, int scale, const Ramp& metal,
                      uint8_t dark) {
    for (int dy = -1; dy <= 2; ++dy) {
        for (int dx = -1; dx <= 2; ++dx) {
            draw_text(p.canvas, x + dx, y + dy, text, scale, solid(dark));
        }
    }
    int h = 7 * scale;
    draw_text(p.canvas, x, y, text, scale, [&](int px, int py) {
        double v = double(py - y) / h;
        // Bright band across the upper half, darker below: the look of polished metal.
        double t = v < 0.45 ? 0.65 + v * 0.7 : 0.75 - (v - 0.45) * 1.2;
        return metal.dither(t, px, py);
    });
}

// An eight-pointed compass rose: long points at the four winds, short between, each point
// lit on one side and shaded on the other.
void paint_compass_rose(Picture& p, double cx, double cy, double r, const Ramp& light,
                        const Ramp& dark) {
    p.canvas.fill_ellipse(cx, cy, r * 0.72, r * 0.72, [&](int x, int y) {
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / (r * 0.72);
        return d > 0.9 ? light.at(0.5) : d > 0.84 ? dark.at(0.1) : p.canvas.get(x, y);
    });
    for (int i = 0; i < 16; ++i) {
        double ang = i * 3.14159265 / 8;
        double len = i % 4 == 0 ? r : i % 2 == 0 ? r * 0.62 : r * 0.4;
        double w = i % 4 == 0 ? r * 0.14 : r * 0.1;
        double tx = cx + std::sin(ang) * len, ty = cy - std::cos(ang) * len;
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
            double top = waterline - 14 * s - m.height * (k == 0 ? 0.55 : 0.95);
            double bottom = waterline - 14 * s - m.height * (k == 0 ? 0.1 : 0.6);
            double w = m.width * (k == 0 ? 1.0 : 0.7);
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
    Ramp sea = p.palette.ramp(12, {hex(0x02040a), hex(0x142448)});
    uint8_t ink = p.palette.ramp(1, {hex(0x000000)}).first;
    p.canvas.fill([&](int x, int y) {
        double dx = (x - 160) / 200.0, dy = (y - 80) / 140.0;
        double t = 1.0 - std::sqrt(dx * dx + dy * dy) * 1.4;
        return night.dither(t, x, y);
    });
    paint_stars(p, 150, 160, star, 3);
    // A dark sea at the bottom with a faint moon path.
    p.canvas.fill_rect(0, 172, 319, 199, [&](int x, int y) {
        double wave = fbm(x / 16.0, y / 1.5, 3, 5);
        double path = std::exp(-std::pow((x - 160) / 30.0, 2)) * (wave > 0.55 ? 1.0 : 0.3);
        return sea.dither(0.2 + (y - 172) / 60.0 + path * 0.8, x, y);
    });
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
    sky.sun_x = 160;
    sky.sun_y = 140;
    sky.glow = 0.3;
    sky.clouds = 0.6;
    sky.seed = 21;
    Ramp sun = p.palette.ramp(6, {hex(0xffc060), hex(0xfffce0)});
    Ramp gold = p.palette.ramp(16, {hex(0x3a1c04), hex(0xd09a28), hex(0xfff6c0)});
    Material hills{p.palette.ramp(8, {hex(0x200c20), hex(0x5a2a40)}), 0.05, 4.0, 22};
    Material hull{p.palette.ramp(14, {hex(0x140804), hex(0x8a4a20)}), 0.08, 2.0, 23};
    Material sail{p.palette.ramp(14, {hex(0x5a3030), hex(0xffe0b0)}), 0.05, 3.0, 24};
    uint8_t ink = p.palette.ramp(1, {hex(0x0a0404)}).first;
    const int axis = 142;
    paint_sky(p, sky, axis);
    paint_sun(p, 160, 138, 16, sun);
    paint_hills(p, 0, 319, ridge(136, 7, 50, 25), axis, hills, 0.3, 0.4);
    WaterStyle w;
    w.far_colour = hex(0x8a3a4a);
    w.near_colour = hex(0x140a24);
    w.reflect_far = 0.65;
    w.reflect_near = 0.35;
    w.sun_x = 160;
    w.seed = 26;
    paint_carrack(p, 150, 176, 1.05, hull, sail);
    // The sea goes in after the ship so the ship's reflection breaks up in the waves; the hull
    // is protected by drawing it again on top.
    paint_water(
        p, [&](int x, int y) { return y >= axis && !(x > 150 && x < 255 && y < 178 && y > 148); },
        axis, w);
    paint_carrack(p, 150, 176, 1.05, hull, sail);
    paint_title_text(p, 160 - text_width("VELMARO", 6) / 2, 14, "VELMARO", 6, gold, ink);
    const char* sub = "A MEDITERRANEAN TRADING GAME";
    paint_title_text(p, 160 - text_width(sub, 1) / 2, 64, sub, 1, gold, ink);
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
    // A headland with a tower on the left.
    Profile head = [](int x) {
        return 58 + x * 0.42 + 0.0025 * x * x + 5 * std::sin(x / 9.0) + 3 * std::sin(x / 3.1);
    };
    paint_hills(p, 0, 150, head, 199, cliff, 0.9, 0.5);
    for (int i = 0; i < 30; ++i) {
        double x = hash01(i, 1, 37) * 120;
        paint_tree_clump(p, x, head(int(x)) + 2, 2 + hash01(i, 2, 37) * 2.5, green, 38 + i);
    }
    paint_cylinder(p, 28, 54, 74, 5, 6, cliff);
    paint_merlons(p, 22, 34, 54, 2, 2, 1, cliff, 0.8);
    WaterStyle w;
    w.far_colour = hex(0x6a88b0);
    w.near_colour = hex(0x0a1e3a);
    w.reflect_far = 0.55;
    w.reflect_near = 0.25;
    w.sun_x = 260;
    w.seed = 39;
    paint_water(
        p, [&](int x, int y) { return y >= axis && !(x <= 150 && y >= std::lround(head(x))); },
        axis, w);
    // Surf where the cliffs meet the sea.
    for (int x = 0; x <= 152; ++x) {
        double h = head(x);
        for (int y = int(h) - 3; y < int(h); ++y) {
            if (y > axis && hash01(x, y, 40) > 0.35) {
                p.canvas.plot(x, y, 231);
            }
        }
    }
    paint_carrack(p, 120, 170, 0.75, hull, sail);
    paint_sailing_ship(p, 250, 136, 20, true);
}

} // namespace pictures
