// The two indoor pictures: the parchment of the new-voyage form on the captain's desk, and the
// captain's cabin aboard.
#include "scenery.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Horizontal or vertical planks with grain, knots and dark seams.
void paint_planks(Picture& p, int x0, int y0, int x1, int y1, const Material& wood, int width,
                  bool vertical, const std::function<double(int, int)>& light) {
    p.canvas.fill_rect(x0, y0, x1, y1, [&](int x, int y) {
        // The plank number is counted from the rectangle's own edge, so the first seam lies on
        // that edge; with a width of 18, an offset of 40 is plank 2, position 4.
        int across = vertical ? x - x0 : y - y0;
        int along = vertical ? y : x;
        int plank = across / width;
        int pos = across % width;
        // The noise changes slowly along the plank and quickly across it, which draws it out into
        // grain. The plank number shifts both the position and the seed, so the grain does not run
        // on across a seam.
        double grain = fbm(along / 14.0 + plank * 7.3, across / 1.2, 3, wood.seed + plank);
        // The hash depends on the plank alone and shifts the tone of the whole board, so
        // neighbours can be told apart.
        double t = light(x, y) + (grain - 0.5) * 0.45 + (hash01(plank, 0, wood.seed) - 0.5) * 0.15;
        // The first pixel of a plank is the dark seam and the second a lit edge beside it;
        // together they make the board look raised.
        if (pos == 0) {
            t -= 0.35;
        } else if (pos == 1) {
            t += 0.08;
        }
        return wood.ramp.dither(t, x, y);
    });
}

} // namespace

void draw_book(Picture& p) {
    Material wood{p.palette.ramp(20, {hex(0x120804), hex(0x5a3014), hex(0xa0683a)}), 0.0, 1.0, 41};
    Ramp parchment =
        p.palette.ramp(24, {hex(0x6a4418), hex(0xc49a5a), hex(0xf2dcaa), hex(0xfff4d6)});
    Ramp roll = p.palette.ramp(10, {hex(0x4a2c10), hex(0xe8cc94)});
    Ramp glass = p.palette.ramp(8, {hex(0x04060e), hex(0x4a5a7a)});
    Ramp feather = p.palette.ramp(8, {hex(0x6a6258), hex(0xfffcf4)});
    Ramp brass = p.palette.ramp(10, {hex(0x3a2404), hex(0xd0a040), hex(0xfff0b0)});
    Ramp wax = p.palette.ramp(6, {hex(0x3a0404), hex(0xc02818)});

    // The desk is brightest at (140, 100), with 0.6, and falls off with the square of the
    // distance: at the right end of that row it is down to about -0.19.
    paint_planks(p, 0, 0, 319, 199, wood, 18, false, [](int x, int y) {
        double dx = (x - 140) / 220.0, dy = (y - 100) / 160.0;
        return 0.6 - (dx * dx + dy * dy) * 1.2;
    });
    // The sheet's shadow on the desk, then the sheet with darkened, slightly ragged edges.
    auto edge_l = [](int y) { return 38 + 2 * std::sin(y / 17.0) + fbm(y / 4.0, 1, 3, 42) * 3; };
    // Both edges depend on y alone, so the shadow and the sheet can follow the same outline. The
    // sine makes the slow sway, the noise the small tears.
    auto edge_r = [](int y) { return 240 + 2 * std::sin(y / 13.0) - fbm(y / 4.0, 2, 3, 43) * 3; };
    // The shadow lands four pixels lower, on rows 30 to 194, and reaches about five further right.
    // It must be drawn before the sheet, which covers most of it and leaves mainly a strip on the
    // right.
    for (int y = 26; y <= 190; ++y) {
        for (int x = int(edge_l(y)) + 4; x <= int(edge_r(y)) + 5; ++x) {
            p.canvas.plot(x, y + 4, wood.ramp.at(0.05));
        }
    }
    for (int y = 24; y <= 188; ++y) {
        int xa = int(std::lround(edge_l(y))), xb = int(std::lround(edge_r(y)));
        for (int x = xa; x <= xb; ++x) {
            // d is the distance to the nearest edge. The last 12 pixels darken evenly: 0.82
            // inside, 0.62 at a distance of 6 and 0.42 on the edge itself.
            double d = std::min({double(x - xa), double(xb - x), double(y - 24), double(188 - y)});
            double t = 0.82 - std::max(0.0, 12 - d) / 12 * 0.4;
            t -= (fbm(x / 30.0, y / 30.0, 3, 44) - 0.5) * 0.25; // large stains
            t += (fbm(x / 2.0, y / 7.0, 2, 45) - 0.5) * 0.08;   // fibres
            p.canvas.plot(x, y, parchment.dither(t, x, y));
        }
    }
    // The rolls at the top and bottom of the sheet.
    for (int r = 0; r < 2; ++r) {
        int cy = r == 0 ? 22 : 190;
        p.canvas.fill_rect(34, cy - 6, 244, cy + 6, [&](int x, int y) {
            // v runs from -1 at the top of the roll to 1 at the bottom. The light peaks a little
            // above the axis, 0.85 at v = -0.4, and gives 0.60 on the top row and -0.52 on the
            // bottom one before the noise, which makes the strip look round.
            double v = (y - cy) / 6.0;
            double t = 0.85 - (v + 0.4) * (v + 0.4) * 0.7 + (fbm(x / 3.0, y, 2, 46) - 0.5) * 0.15;
            return roll.dither(t, x, y);
        });
        p.canvas.fill_ellipse(34, cy, 3, 6, [&](int x, int y) {
            // This end is darkest in the middle and lighter towards the top and bottom, so it
            // looks hollow.
            return roll.at(0.2 + std::fabs(y - cy) / 10.0 + (x < 33 ? 0.2 : 0.0));
        });
        p.canvas.fill_ellipse(244, cy, 3, 6, [&](int x, int y) {
            // Halving the vertical distance fits the shading to the 3 by 6 ellipse: the rim has d
            // = 3 all round, so the tone falls from 0.9 in the centre to 0.15.
            double d = std::hypot(x - 244.0, (y - cy) / 2.0);
            return roll.at(0.9 - d * 0.25);
        });
    }
    // A faint ruled border inside the sheet, as a scribe would draw it.
    for (int y = 32; y <= 180; ++y) {
        for (int x = 46; x <= 232; ++x) {
            bool outer = (x == 46 || x == 232 || y == 32 || y == 180);
            // The range tests stop the inner lines at their own corners; without them they would
            // run on to the outer frame, three pixels away.
            bool inner = (x == 49 || x == 229 || y == 35 || y == 177) && x >= 49 && x <= 229 &&
                         y >= 35 && y <= 177;
            // Pixels with a low hash are left out, which breaks up the ruling like uneven ink.
            if ((outer || inner) && hash01(x, y, 49) > 0.12) {
                p.canvas.plot(x, y, parchment.at(outer ? 0.42 : 0.52));
            }
        }
    }
    // A wax seal with its ribbon at the top right corner of the sheet.
    std::vector<Point> ribbon = {{218, 52}, {224, 52}, {228, 72}, {224, 68}, {220, 73}};
    // The ribbon comes before the seal, whose lower edge at y = 57.5 then hides the ribbon's
    // square upper end.
    p.canvas.fill_polygon(ribbon,
                          [&](int x, int y) { return wax.dither(0.55 - (x - 218) / 30.0, x, y); });
    p.canvas.fill_ellipse(222, 50, 8, 7.5, [&](int x, int y) {
        double d = std::hypot(x - 222.0, y - 50.0) / 8.0;
        // Besides the light from the upper left, two rings are darkened: the rim beyond 0.72 of
        // the radius, and a narrow groove between 0.3 and 0.45 that looks stamped in.
        double t = 0.85 - (x - 218) / 20.0 - (y - 46) / 20.0 - (d > 0.72 ? 0.3 : 0.0) +
                   (d < 0.45 && d > 0.3 ? -0.2 : 0.0);
        return wax.dither(t, x, y);
    });
    // The inkwell: a squat round bottle of dark glass, its quill standing in it.
    p.canvas.fill_ellipse(283, 139, 18, 5, solid(wood.ramp.at(0.02)));
    p.canvas.fill_ellipse(282, 127, 15, 12, [&](int x, int y) {
        double nx = (x - 282) / 15.0, ny = (y - 127) / 12.0;
        // A small bright spot on the glass, strongest near (275, 123) and fading within a few
        // pixels; it is taller than it is wide, like a reflected window.
        double hl = std::exp(-(std::pow((nx + 0.45) / 0.15, 2) + std::pow((ny + 0.35) / 0.3, 2)));
        return glass.dither(0.25 - nx * 0.25 - ny * 0.1 + hl * 0.9, x, y);
    });
    p.canvas.fill_rect(276, 110, 288, 117, [&](int x, int y) {
        return glass.dither(0.45 - (x - 276) / 20.0 + (x == 278 ? 0.4 : 0.0), x, y);
    });
    p.canvas.fill_ellipse(282, 110, 7, 2.5,
                          [&](int x, int) { return glass.at(0.6 + (282 - x) / 20.0); });
    // The mouth goes over the lip in the darkest glass tone, leaving the lip as a ring around it.
    p.canvas.fill_ellipse(282, 110, 4, 1.5, solid(glass.at(0.0)));
    for (int i = 0; i < 90; ++i) {
        double v = i / 90.0;
        // v climbs from the mouth of the bottle to the tip of the feather, 100 pixels up and 30 to
        // the right, and the sine bends the shaft.
        double qx = 282 + v * 30 + std::sin(v * 2.5) * 4;
        double qy = 110 - v * 100;
        // The first quarter is bare shaft, half a pixel to either side. The vane then starts at
        // 1.5, swells to 6.5 at v = 0.625 and narrows again to about 1.5.
        double w = v < 0.25 ? 0.5 : 1.5 + 5 * std::sin((v - 0.25) / 0.75 * 3.14159);
        for (double d = -w; d <= w; d += 0.5) {
            // The tone falls from 0.85 on the left edge to about 0.25 on the right, whatever the
            // width; scattered darker pixels look like splits in the barbs.
            double t = 0.85 - (d + w) / (2 * w + 0.01) * 0.6 -
                       (hash01(i, int(d * 2), 47) > 0.85 ? 0.3 : 0.0);
            p.canvas.plot(int(qx + d), int(qy + d * 0.4), feather.at(t));
        }
        // The shaft is plotted after the barbs of its step, which would otherwise cover it.
        p.canvas.plot(int(qx), int(qy), feather.at(0.3));
    }
    // Brass dividers lying at the top and a small heap of coins at the bottom.
    p.canvas.line(252, 16, 300, 40, brass.at(0.8));
    p.canvas.line(252, 17, 300, 41, brass.at(0.35));
    p.canvas.line(252, 16, 304, 22, brass.at(0.8));
    p.canvas.line(252, 17, 304, 23, brass.at(0.35));
    // The hinge comes after both legs and covers the point where they meet.
    p.canvas.fill_ellipse(252, 17, 3, 3,
                          [&](int x, int) { return brass.at(0.9 - (x - 249) / 8.0); });
    for (int i = 0; i < 7; ++i) {
        double cx = 262 + hash01(i, 1, 48) * 40, cy = 158 + hash01(i, 2, 48) * 22;
        // Shadow and coin are drawn in the same pass, so a later coin also casts its shadow on the
        // coins already lying there.
        p.canvas.fill_ellipse(cx + 1, cy + 2, 6, 3.5, solid(wood.ramp.at(0.02)));
        p.canvas.fill_ellipse(cx, cy, 6, 3.5, [&](int x, int y) {
            // Dividing by the half axes makes d equal to 1 on the whole rim, so the dark edge and
            // the ring inside it keep the coin's oval shape.
            double d = std::hypot((x - cx) / 6.0, (y - cy) / 3.5);
            return brass.dither(0.85 - (x - cx + 3) / 14.0 - (d > 0.75 ? 0.3 : 0.0) +
                                    (d < 0.5 && d > 0.35 ? -0.15 : 0.0),
                                x, y);
        });
    }
}

void draw_cabin(Picture& p) {
    Material wood{p.palette.ramp(24, {hex(0x0c0604), hex(0x4a2810), hex(0xb07440)}), 0.0, 1.0, 51};
    SkyStyle sky;
    sky.sky = p.palette.ramp(16, {hex(0x22305a), hex(0x8a7aa0), hex(0xffc888)});
    sky.cloud = p.palette.ramp(6, {hex(0x6a5070), hex(0xffd8a8)});
    sky.sun_x = 170;
    sky.sun_y = 110;
    sky.glow = 0.3;
    sky.clouds = 0.5;
    sky.seed = 52;
    Ramp sea = p.palette.ramp(10, {hex(0x0a1a34), hex(0x5a6a90)});
    Ramp glow = p.palette.ramp(8, {hex(0x8a4010), hex(0xfff4c0)});
    Ramp chart = p.palette.ramp(12, {hex(0x7a5428), hex(0xf4e0b0)});
    Ramp brass = p.palette.ramp(8, {hex(0x3a2404), hex(0xfff0b0)});
    Ramp iron = p.palette.ramp(6, {hex(0x0a0a0c), hex(0x6a6a70)});
    Ramp cloth = p.palette.ramp(8, {hex(0x1a0608), hex(0x8a2418)});

    // Warm light falls from the lantern at the left and the stern window in the middle.
    auto light = [](int x, int y) {
        // The three lights are bell curves added to a base of 0.12. At the lantern's centre, (46,
        // 70), the lantern gives 0.45 and the window about 0.07, so the sum is near 0.64. Walls,
        // beams, table, chest and books all take their light from here, so moving a lamp means
        // changing its centre here as well.
        double lantern = std::exp(-(std::pow((x - 46) / 70.0, 2) + std::pow((y - 70) / 70.0, 2)));
        double window = std::exp(-(std::pow((x - 162) / 90.0, 2) + std::pow((y - 90) / 80.0, 2)));
        double candle = std::exp(-(std::pow((x - 250) / 40.0, 2) + std::pow((y - 140) / 30.0, 2)));
        return 0.12 + 0.45 * lantern + 0.4 * window + 0.35 * candle;
    };
    // The wall fills the whole screen and the furnishings are painted over it from back to front,
    // so the order of the blocks below decides what hides what.
    paint_planks(p, 0, 0, 319, 199, wood, 14, true, light);
    // Ceiling beams.
    for (int b = 0; b < 2; ++b) {
        int y0 = b * 24, y1 = y0 + 9;
        p.canvas.fill_rect(0, y0, 319, y1, [&](int x, int y) {
            // The first row of a beam is its lit edge; below it the tone drops by 0.03 a row, so
            // the beam darkens towards its underside.
            double t = light(x, y) * 0.8 + (y == y0 ? 0.15 : 0.0) - (y - y0) * 0.03 +
                       (fbm(x / 12.0, y, 2, 53 + b) - 0.5) * 0.3;
            return wood.ramp.dither(t, x, y);
        });
    }
    // The stern window: a view of the sea at dusk through leaded panes.
    const int wx0 = 92, wx1 = 232, wy0 = 54, wy1 = 118;
    // The sky is painted on a canvas of its own, so that only the part copied through the window
    // reaches the cabin. The palette is copied after the sky's ramps were made, because the copied
    // pixels are palette indexes and must mean the same colours in both pictures.
    Picture view;
    view.palette = p.palette;
    paint_sky(view, sky, 96);
    p.canvas.fill_rect(wx0, wy0, wx1, wy1, [&](int x, int y) {
        if (y < 96) {
            return view.canvas.get(x, y);
        }
        double wave = fbm(x / 10.0, y / 1.2, 3, 54);
        // The glitter lies only on wave crests and under the sun: it adds 0.6 in column 170 and
        // about 0.22 eighteen pixels to either side.
        double glitter = std::exp(-std::pow((x - 170) / 18.0, 2)) * (wave > 0.55 ? 0.6 : 0.0);
        return sea.dither(0.55 - (y - 96) / 40.0 + (wave - 0.5) * 0.4 + glitter, x, y);
    });
    // The column is that of sky.sun_x and of the glitter, and the three must move together. The
    // sun goes straight onto the cabin's canvas, so it has to come before the window bars.
    paint_sun(p, 170, 95, 6, glow);
    for (int x = wx0; x <= wx1; ++x) {
        p.canvas.plot(x, 96, sky.cloud.at(0.9));
    }
    // Frame, mullions and lead cames.
    for (int x = wx0; x <= wx1; ++x) {
        for (int y = wy0; y <= wy1; ++y) {
            // The bars repeat every 35 columns and 32 rows and are three pixels thick. The last
            // column is 232 - 92 = 140, where the remainder starts again at 0, so the repeat alone
            // would leave a bar one pixel wide; the second test fills up columns 230 to 232, and
            // the transom's does the same for rows 116 to 118.
            bool mullion = (x - wx0) % 35 < 3 || x > wx1 - 3;
            bool transom = (y - wy0) % 32 < 3 || y > wy1 - 3;
            bool came = ((x - wx0) % 35 == 17) || ((y - wy0) % 32 == 16);
            // Wood is tested first, so the lead stops at the bars and does not cross them.
            if (mullion || transom) {
                p.canvas.plot(x, y, wood.ramp.at(0.35 + ((x - wx0) % 35 == 0 ? 0.3 : 0.0)));
            } else if (came) {
                p.canvas.plot(x, y, iron.at(0.2));
            }
        }
    }
    p.canvas.fill_rect(wx0 - 6, wy1 + 1, wx1 + 6, wy1 + 5, [&](int x, int y) {
        return wood.ramp.dither(0.75 - (y - wy1) * 0.1, x, y);
    });
    for (int side = 0; side < 2; ++side) {
        int x0 = side == 0 ? wx0 - 6 : wx1 + 1;
        p.canvas.fill_rect(x0, wy0 - 4, x0 + 5, wy1, [&](int x, int y) {
            // Both posts are brightest beside the glass: the left one gains light towards its
            // right side, the right one loses it on the way out.
            return wood.ramp.dither(0.45 + (side == 0 ? (x - x0) * 0.05 : -(x - x0) * 0.04), x, y);
        });
    }
    // The hanging lantern with its glow.
    p.canvas.line(46, 34, 46, 52, iron.at(0.3));
    for (int y = 52; y < 82; ++y) {
        for (int x = 36; x <= 56; ++x) {
            // The body is an oval with half axes 10 and 16, cut off at rows 52 and 81, which
            // become iron rims. The bars fall on columns 41, 46 and 51; those at 36 and 56 lie
            // outside the oval.
            double d = std::hypot((x - 46) / 10.0, (y - 67) / 16.0);
            if (d < 1.0) {
                bool cage = (x - 36) % 5 == 0 || y == 52 || y == 81;
                p.canvas.plot(x, y, cage ? iron.at(0.4) : glow.dither(1.0 - d * 0.8, x, y));
            }
        }
    }
    paint_cone(p, 46, 54, 9, 8, Material{iron, 0.1, 2.0, 55});
    // The table with the chart, dividers, a candle and a red cloth.
    std::vector<Point> top = {{30, 140}, {290, 140}, {314, 176}, {6, 176}};
    // The far edge is 260 pixels wide and the near one 308, which gives the table its perspective.
    p.canvas.fill_polygon(top, [&](int x, int y) {
        double t = 0.35 + light(x, y) * 0.6 + (fbm(x / 20.0, y / 2.0, 3, 56) - 0.5) * 0.3;
        return wood.ramp.dither(t, x, y);
    });
    // This front board starts on the table top's last row and replaces it, so it must follow the
    // top.
    p.canvas.fill_rect(6, 176, 314, 199, [&](int x, int y) {
        if (y == 176) {
            return wood.ramp.at(0.55 + light(x, y) * 0.4); // the lit edge of the table top
        }
        return wood.ramp.dither(0.25 - (y - 176) / 60.0 + (fbm(x / 12.0, y, 2, 57) - 0.5) * 0.2, x,
                                y);
    });
    std::vector<Point> cloth_pts = {{200, 142}, {286, 142}, {306, 176}, {214, 176}};
    p.canvas.fill_polygon(cloth_pts, [&](int x, int y) {
        return cloth.dither(0.6 - (x - 200) / 200.0 + (fbm(x / 6.0, y / 3.0, 2, 58) - 0.5) * 0.4, x,
                            y);
    });
    std::vector<Point> map_pts = {{70, 144}, {196, 143}, {206, 172}, {58, 174}};
    p.canvas.fill_polygon(map_pts, [&](int x, int y) {
        // A threshold on the noise splits the sheet into two tones, and the border between them
        // looks like a coastline.
        double coast = fbm(x / 14.0, y / 6.0, 3, 59);
        double t = 0.8 - (coast > 0.55 ? 0.3 : 0.0) + (fbm(x / 2.0, y, 2, 60) - 0.5) * 0.1;
        return chart.dither(t, x, y);
    });
    p.canvas.line(110, 150, 160, 166, OUTLINE);
    p.canvas.line(160, 166, 176, 152, OUTLINE);
    // The two brass lines share the point (124, 146) and form a pair of dividers standing open on
    // the chart.
    p.canvas.line(96, 170, 124, 146, brass.at(0.8));
    p.canvas.line(124, 146, 140, 170, brass.at(0.6));
    // The candle on its brass stick.
    p.canvas.fill_ellipse(250, 160, 9, 3,
                          [&](int x, int) { return brass.at(0.8 - (x - 241) / 24.0); });
    // The candle comes after its dish, so that its foot stands in it; the wax is brightest at the
    // top left, nearest the flame.
    p.canvas.fill_rect(247, 136, 252, 158, [&](int x, int y) {
        return glow.at(0.9 - (x - 247) / 8.0 - (y - 136) / 80.0);
    });
    p.canvas.fill_ellipse(249.5, 130, 2, 4,
                          [&](int x, int) { return glow.at(1.0 - std::fabs(x - 249.5) / 4.0); });
    // One dark pixel for the wick, in the row left free between the flame, which ends at 134, and
    // the wax, which starts at 136.
    p.canvas.plot(249, 135, OUTLINE);
    // A sea chest on the right, a coil of rope hung on a peg on the left.
    p.canvas.fill_rect(32, 114, 35, 117,
                       [&](int x, int) { return wood.ramp.at(0.8 - (x - 32) * 0.15); });
    // The two cords run from the foot of the peg down to the coil. Their colour, like the coil's,
    // is a fixed palette index, not a tone from a ramp made here.
    p.canvas.line(34, 117, 22, 127, 227);
    p.canvas.line(34, 117, 46, 127, 227);
    // The chest ends at row 139, just above the table's far edge at 140, so it seems to stand
    // behind the table although it is drawn later.
    p.canvas.fill_rect(262, 118, 314, 139, [&](int x, int y) {
        bool band = (x - 262) % 16 < 2 || y == 124;
        return band ? iron.at(0.45)
                    : wood.ramp.dither(0.4 + light(x, y) * 0.3 - (y - 118) / 60.0, x, y);
    });
    p.canvas.fill_rect(284, 128, 291, 133, solid(GOLD));
    for (int r = 0; r < 5; ++r) {
        for (int a = 0; a < 120; ++a) {
            // 120 steps of three degrees make a full turn. Each further ring is three pixels
            // narrower to the side and two pixels higher, so the loops pile up.
            double ang = a * 3.14159 / 60;
            double rx = 18 - r * 3, ry = 5 - r * 0.6;
            int x = int(34 + std::cos(ang) * rx), y = int(128 + std::sin(ang) * ry - r * 2);
            // The colour changes every three steps, and adding r shifts the pattern from ring to
            // ring, so the twists do not line up.
            p.canvas.plot(x, y, (a + r) % 6 < 3 ? 228 : 227);
        }
    }
    // A shelf of books on the right wall, with an hourglass at its end.
    Ramp spines[3] = {p.palette.ramp(5, {hex(0x1a0a06), hex(0x8a3a20)}),
                      p.palette.ramp(5, {hex(0x08100a), hex(0x3a6a3a)}),
                      p.palette.ramp(5, {hex(0x0a0a18), hex(0x3a4a7a)})};
    p.canvas.fill_rect(246, 96, 312, 99, [&](int, int y) {
        return wood.ramp.at(y == 96 ? 0.7 : 0.35 - (y - 96) * 0.05);
    });
    for (int bx = 250, i = 0; bx < 292; ++i) {
        int w = 3 + int(hash01(i, 1, 61) * 3);
        int h = 14 + int(hash01(i, 2, 61) * 8);
        // Book 6 leans: its rows move right by 0.3 pixels for each row above the shelf, 6 pixels
        // at a height of 20. The next book is drawn later and covers what reaches into it.
        double lean = i == 6 ? 0.3 : 0.0;
        const Ramp& r = spines[i % 3];
        for (int y = 96 - h; y < 96; ++y) {
            int shift = int(lean * (96 - y));
            for (int x = bx; x < bx + w; ++x) {
                // The last column of a spine is darkened to part it from its neighbour, and a
                // light band crosses it on rows 2, 11 and 20 from the top, as far as the book is
                // tall enough.
                double t = 0.3 + light(x, y) * 0.6 - (x == bx + w - 1 ? 0.25 : 0.0) +
                           ((y - (96 - h)) % 9 == 2 ? 0.35 : 0.0);
                p.canvas.plot(x + shift, y, r.dither(t, x, y));
            }
        }
        // The extra three pixels after book 5 open a gap behind the leaning one.
        bx += w + (i == 5 ? 3 : 0);
    }
    Ramp sand = p.palette.ramp(4, {hex(0x8a6a3a), hex(0xf0d498)});
    for (int y = 74; y < 96; ++y) {
        // v is 1 at the top and 0 at the neck in row 85, so the glass is 13 pixels wide at row 74
        // and 3 at the neck.
        double v = std::fabs(y - 85.0) / 11.0;
        int half = int(1 + v * 5);
        for (int x = 301 - half; x <= 301 + half; ++x) {
            // Sand fills the lower bulb from row 89; above the neck it is a single column in rows
            // 81 to 83.
            bool filled = (y > 88) || (y > 80 && y < 84 && std::abs(x - 301) < 1);
            p.canvas.plot(x, y,
                          filled ? sand.at(0.6 + (301 - x) * 0.08)
                                 : glow.at(0.2 + std::max(0.0, (301 - x) / 8.0)));
        }
    }
    // The posts at 294 and 308 just clear the glass, which spans 295 to 307 at its widest; the
    // foot replaces part of the shelf's top row.
    p.canvas.fill_rect(294, 72, 308, 73, solid(wood.ramp.at(0.55)));
    p.canvas.fill_rect(294, 96, 308, 96, solid(wood.ramp.at(0.55)));
    p.canvas.fill_rect(294, 74, 294, 95, solid(wood.ramp.at(0.4)));
    p.canvas.fill_rect(308, 74, 308, 95, solid(wood.ramp.at(0.3)));
}

} // namespace pictures
