// The eight port pictures. Each keeps its landmark in the lower left and its tallest tower in
// the free column between the port screen's status panel and its buttons.
#include "port_kit.h"

#include <cmath>

namespace pictures {

namespace {

// A thin dark gondola with raised ends and its oarsman.
void paint_gondola(Picture& p, int x, int waterline, int length) {
    // Two pixels of hull follow a cubic curve above a flat row on the waterline. The lift is 4 at
    // both ends and 0 amidships; a quarter of the way along, 0.5 cubed times 4 gives 0.5, which
    // rounds to 1. The divisor is length - 1, so length must be at least 2.
    for (int i = 0; i < length; ++i) {
        double v = double(i) / (length - 1);
        int lift = int(std::lround(std::pow(std::fabs(v - 0.5) * 2, 3) * 4));
        p.canvas.plot(x + i, waterline - lift, OUTLINE);
        p.canvas.plot(x + i, waterline - lift - 1, OUTLINE);
        p.canvas.plot(x + i, waterline, OUTLINE);
    }
    // The oarsman stands three quarters of the way along: for x 60 and length 34 that is 60 + 102
    // / 4 = 85 in whole numbers. His oar reaches two rows below the waterline, so a gondola has to
    // be painted after the water.
    int ox = x + length * 3 / 4;
    p.canvas.fill_rect(ox, waterline - 7, ox + 1, waterline - 2, solid(OUTLINE));
    p.canvas.plot(ox, waterline - 8, OUTLINE);
    p.canvas.line(ox + 1, waterline - 5, ox + 5, waterline + 2, WOOD);
}

void paint_mooring_pole(Picture& p, int x, int waterline, int height) {
    for (int y = waterline - height; y <= waterline; ++y) {
        // Rows are counted from the top in pairs, red first, and the bands stop at half height.
        // For waterline 168 and height 18 the red rows are 150, 151, 154, 155 and 158, and from
        // 159 down the pole is plain.
        bool stripe = ((y - (waterline - height)) / 2) % 2 == 0 && y < waterline - height / 2;
        p.canvas.plot(x, y, stripe ? RED : WHITE);
        p.canvas.plot(x + 1, y, stripe ? 236 : PALE);
    }
}

// Stone quay along the water, its face darker than its top.
void paint_quay(Picture& p, const PortKit& k, int x0, int x1, int top, int bottom) {
    // The face starts one row below top, which leaves that row free for the bright edge. Callers
    // end the quay on the row just above their water, such as 150 with water from 151, so that no
    // strip of background shows between them.
    paint_courses(p, x0, top + 1, x1, bottom, k.stone, 0.45, 3, 8);
    p.canvas.fill_rect(x0, top, x1, top, [&](int x, int y) { return shade(k.stone, 0.85, x, y); });
}

} // namespace

// The picture is built from back to front, and a later layer covers an earlier one: sky and sun,
// distant land, buildings, quay, water, and last whatever floats. The other ports keep broadly to
// the same order, so moving a call changes what hides what.
void draw_venice(Picture& p) {
    // The twenty colours are matched to the fields of PortColours by position alone, dark before
    // light in the paired ones. Since they share one type, a swapped pair or a reordered field
    // still compiles and only shows in the picture.
    PortColours c{hex(0x1d2858), hex(0x7a6c9c), hex(0xf2b878), hex(0x6a4a68), hex(0xffd2a0),
                  hex(0x6a5a7a), hex(0xa08ca0), hex(0x4a3a38), hex(0xa08070), hex(0x1e3018),
                  hex(0x6e8a48), hex(0x5a2218), hex(0xe08a64), hex(0x8c6a70), hex(0xfff0e0),
                  hex(0x4a1a12), hex(0xc8603c), hex(0xc89a88), hex(0x16283a), hex(0xfff4c8)};
    PortKit k = make_port_kit(p, c, 101);
    Material copper{p.palette.ramp(8, {hex(0x1e3a34), hex(0x78b09a)}), 0.08, 2.0, 7};
    Material marble{p.palette.ramp(10, {hex(0x7a6a70), hex(0xfff8f0)}), 0.05, 2.0, 8};
    const int axis = 150;
    paint_port_sky(p, k, axis, {182, 112, 0.35, 0.5});
    paint_sun(p, 182, 112, 8, k.sun);

    // Low islands of the lagoon on the horizon.
    paint_hills(p, 0, 319, ridge(146, 2.5, 30, 5), axis, k.far_hill, 0.5);
    paint_town(p, k, 150, 330, 147, 12, 24, 17, 0.55);

    // The basilica: a facade of arched portals under five domes.
    paint_wall(p, 110, 124, 172, 148, marble, 0.72);
    // Portals start at x 113, 125, 137, 149 and 161 and are eight columns wide, which leaves piers
    // of four between them and keeps the last one, ending at 168, inside the wall that ends at
    // 172.
    for (int i = 0; i < 5; ++i) {
        int ax = 113 + i * 12;
        p.canvas.fill_rect(ax, 133, ax + 7, 147, solid(k.window));
        // The ellipse rounds off the portal. Above row 133 it is a coloured field, gold for the
        // middle portal (i of 2) and a checker of copper at 0.5 and 0.8 for the others; from row
        // 133 down it merges with the dark opening.
        p.canvas.fill_ellipse(ax + 4, 133, 4, 5, [&](int x, int y) {
            return y < 133 ? (i == 2 ? GOLD : copper.ramp.at(0.5 + 0.3 * ((x + y) % 2))) : k.window;
        });
    }
    paint_merlons(p, 110, 172, 124, 2, 3, 4, marble, 0.8);
    paint_dome(p, 141, 121, 13, 15, copper);
    paint_dome(p, 120, 123, 8, 10, copper);
    paint_dome(p, 162, 123, 8, 10, copper);
    // The columns repeat the dome centres, and top is the row above each dome's base less its
    // height: 121 - 15 = 106 gives 105, and 123 - 10 = 113 gives 112. Moving a dome means moving
    // its cross here as well.
    for (int dx : {120, 141, 162}) {
        int top = dx == 141 ? 105 : 112;
        p.canvas.fill_rect(dx - 1, top - 4, dx, top, solid(GOLD));
        p.canvas.plot(dx - 2, top - 3, GOLD);
        p.canvas.plot(dx + 1, top - 3, GOLD);
    }

    // The palace by the water: open arcades below, a pink lozenge wall above.
    paint_wall(p, 16, 114, 106, 148, k.plaster, 0.8);
    p.canvas.fill_rect(16, 114, 106, 129, [&](int x, int y) {
        // Two sets of diagonals, six pixels apart, cross to form the lozenges. Adding 600 keeps
        // the second operand positive, as x 16 and y 129 give -113 + 600 = 487, and being a
        // multiple of 6 it does not shift the pattern.
        bool diamond = ((x + y) % 6 == 0) || ((x - y + 600) % 6 == 0);
        return shade(k.plaster, diamond ? 0.55 : 0.85, x, y);
    });
    for (int wx = 22; wx < 102; wx += 14) {
        p.canvas.fill_rect(wx, 118, wx + 3, 125, solid(k.window));
        p.canvas.fill_rect(wx, 126, wx + 3, 126, solid(WHITE));
    }
    paint_wall(p, 16, 130, 106, 136, marble, 0.8);
    for (int ax = 17; ax < 105; ax += 4) {
        p.canvas.fill_rect(ax + 1, 131, ax + 2, 135, solid(k.window));
    }
    // The openings cover columns ax + 2 to ax + 6, so with a step of 8 three columns of marble or
    // plaster wall stay between them. The ellipse is centred on ax + 4.5 to round the top over the
    // same width.
    for (int ax = 17; ax < 104; ax += 8) {
        p.canvas.fill_rect(ax + 2, 139, ax + 6, 148, solid(k.window));
        p.canvas.fill_ellipse(ax + 4.5, 139.5, 2.5, 2.5, solid(k.window));
    }
    for (int mx = 17; mx < 106; mx += 3) {
        p.canvas.plot(mx, 113, marble.ramp.at(0.9));
        p.canvas.plot(mx, 112, marble.ramp.at(0.7));
    }
    // The two columns on the quay.
    for (int cx : {96, 104}) {
        paint_cylinder(p, cx + 0.5, 116, 149, 1.5, 1.5, marble);
        // The left column carries a gold figure and the right one a dark one, both in the four
        // rows directly above the shaft, which starts at row 116.
        p.canvas.fill_rect(cx - 1, 112, cx + 2, 115, solid(cx == 96 ? GOLD : OUTLINE));
    }

    // The campanile in the free column.
    paint_courses(p, 200, 58, 218, 149, k.stone, 0.65, 2, 5);
    for (int x : {200, 205, 213, 218}) {
        p.canvas.fill_rect(x, 60, x, 149, [&](int xx, int yy) {
            return shade(k.stone, xx < 210 ? 0.85 : 0.35, xx, yy);
        });
    }
    // The shadow side goes over the coursed wall from x 210 on. Its checker alternates between
    // 0.35 and 0.40, so the broad dark face keeps some grain.
    p.canvas.fill_rect(210, 58, 218, 149, [&](int x, int y) {
        return shade(k.stone, 0.35 + 0.05 * ((x + y) % 2), x, y);
    });
    // The belfry is one column wider than the shaft on both sides and shares row 58 with it, so no
    // gap opens at the joint. Its span of 199 to 219 still fits the free column, TOWER_X0 197 to
    // TOWER_X1 222.
    paint_wall(p, 199, 44, 219, 58, marble, 0.8);
    for (int ax = 201; ax < 218; ax += 4) {
        p.canvas.fill_rect(ax, 48, ax + 1, 56, solid(k.window));
    }
    paint_wall(p, 200, 36, 218, 43, k.stone, 0.6);
    // The spire's base at row 36 less its height of 24 gives row 12, which is where the gold mast
    // of the next step ends. Changing either number would leave the mast floating or buried.
    paint_cone(p, 209, 36, 10, 24, copper);
    p.canvas.fill_rect(208, 8, 209, 12, solid(GOLD));
    p.canvas.plot(207, 10, GOLD);
    p.canvas.plot(210, 10, GOLD);

    paint_quay(p, k, 0, 319, 148, 150);
    // The column 182 repeats the sun's x from the sky above, which keeps the water's light under
    // the sun; the two have to be changed together.
    paint_port_water(p, k, 151, 182, 0.55);

    paint_mooring_pole(p, 36, 168, 18);
    paint_mooring_pole(p, 41, 170, 16);
    paint_mooring_pole(p, 150, 162, 12);
    paint_gondola(p, 60, 176, 34);
    paint_gondola(p, 124, 164, 22);
    paint_sailing_ship(p, 168, 186, 40, true);
}

void draw_genoa(Picture& p) {
    PortColours c{hex(0x2058a8), hex(0x6ea0d8), hex(0xe2eef0), hex(0x8a98b0), hex(0xffffff),
                  hex(0x50708a), hex(0x9ab4c4), hex(0x3a4a22), hex(0xa8a868), hex(0x1a3a14),
                  hex(0x7aa044), hex(0x4a4440), hex(0xd8ccb8), hex(0xa06a3a), hex(0xffe2a0),
                  hex(0x5a2412), hex(0xd87048), hex(0x5a88a8), hex(0x0e2a44), hex(0xfffff0)};
    PortKit k = make_port_kit(p, c, 202);
    Material pink{p.palette.ramp(8, {hex(0x8a4a48), hex(0xffc0b0)}), 0.06, 2.0, 21};
    Material rock{p.palette.ramp(10, {hex(0x2a2a2e), hex(0xb0a898)}), 0.18, 2.0, 22};
    const int axis = 152;
    paint_port_sky(p, k, axis, {290, 20, 0.15, 0.4});

    // Far mountains, then the steep terraced hills that carry the town.
    paint_hills(p, 0, 319, ridge(70, 18, 60, 31), axis, k.far_hill, 0.6);
    // Rows count downward, so the subtracted bell curve raises the hill around x 120, while the
    // linear term lets the land fall to the right. The crest lies near row 85 at the left edge, 67
    // at x 120 and 110 at the right edge.
    Profile hill = [](int x) {
        double base = 96 - 30 * std::exp(-std::pow((x - 120) / 70.0, 2)) + 0.08 * (x - 120);
        return base + 4 * std::sin(x / 13.0);
    };
    p.canvas.fill_below(0, 319, hill, axis, [&](int x, int y) {
        int row = (y + int(hill(x) * 0.0)) % 7;
        // Terraces come from level bands of seven rows: a dark riser, then a lit edge, then even
        // ground. Row 98 starts from 0.2, row 99 from 0.7 and rows 100 to 104 from 0.55, before
        // noise and the darkening of 0.005 per row below the crest.
        double t = 0.55 + (row == 0 ? -0.35 : row == 1 ? 0.15 : 0.0);
        t += (fbm(x / 4.0, y / 2.0, 2, 33) - 0.5) * 0.5 - (y - hill(x)) / 200.0;
        return shade(k.hill, t, x, y);
    });
    for (int i = 0; i < 140; ++i) {
        double x = hash01(i, 1, 34) * 320;
        // Trees start two rows under the crest, and the random span is shortened by 8, so the
        // lowest one stands at axis - 6, row 146, whatever the height of the hill at that column.
        double y = hill(int(x)) + 2 + hash01(i, 2, 34) * (axis - hill(int(x)) - 8);
        paint_tree_clump(p, x, y, 1.5 + hash01(i, 3, 34) * 2, k.green_ramp, 35 + i);
    }
    // Tall narrow houses climbing the hill in tiers.
    for (int tier = 0; tier < 6; ++tier) {
        // Tiers run from base 112 down to 147 and are painted from the top of the hill to the
        // bottom, so a lower tier covers the feet of the one behind it. Odd tiers start six
        // columns further right to break up the vertical lines.
        int base = 112 + tier * 7;
        int x = 4 + (tier % 2) * 6;
        int i = 0;
        while (x < 196) {
            int w = 6 + int(hash01(i, tier, 41) * 6);
            int h = 9 + int(hash01(i, tier + 9, 41) * 9);
            // About one slot in five stays empty to let the hill show. The second test drops a
            // house whose wall top would rise two rows or more above the crest at its left edge,
            // where it would stand against the sky.
            if (hash01(i, tier + 20, 41) < 0.8 && base - h > hill(x) - 2) {
                const Material& wall = hash01(i, tier + 30, 41) < 0.4   ? pink
                                       : hash01(i, tier + 40, 41) < 0.6 ? k.plaster
                                                                        : k.stone;
                paint_house(p, x, x + w, base, h, wall, k.roof, 0.7, k.window);
            }
            // The gap after a house is 1 to 5 columns. Both x and i move on for an empty slot too;
            // otherwise the same hash values would come up again and the loop would never leave
            // that slot.
            x += w + 1 + int(hash01(i, tier + 50, 41) * 5);
            ++i;
        }
    }
    paint_town(p, k, 0, 196, 150, 14, 22, 43, 0.65);
    // The harbour lighthouse on its rock, in the free column.
    std::vector<Point> cliff = {{186, 153}, {192, 132}, {200, 126},
                                {222, 124}, {232, 134}, {240, 153}};
    // The rock is lit from the left: the tone falls by 1 per 70 columns, so the right foot at x
    // 240 is about 0.77 darker than the left one before the noise is added.
    p.canvas.fill_polygon(cliff, [&](int x, int y) {
        return shade(rock, 0.75 - (x - 186) / 70.0 + (fbm(x / 3.0, y / 3.0, 2, 5) - 0.5), x, y);
    });
    paint_courses(p, 201, 78, 220, 126, k.stone, 0.75, 3, 6);
    // The right part of the tower is painted over in an even dark tone, which turns the flat wall
    // into a block lit from the left. The upper stage below gets the same treatment, and so do
    // square towers in the other ports.
    p.canvas.fill_rect(212, 78, 220, 126, [&](int x, int y) { return shade(k.stone, 0.35, x, y); });
    paint_merlons(p, 200, 221, 78, 2, 3, 2, k.stone, 0.7);
    paint_courses(p, 203, 38, 218, 74, k.stone, 0.75, 3, 6);
    p.canvas.fill_rect(211, 38, 218, 74, [&](int x, int y) { return shade(k.stone, 0.35, x, y); });
    paint_merlons(p, 202, 219, 38, 2, 3, 2, k.stone, 0.7);
    // Columns divisible by 3, here 207, 210 and 213, become the dark bars of the lantern. Between
    // them the rows alternate between 0.6 and 1.0 of the sun ramp, which makes the light flicker.
    p.canvas.fill_rect(206, 26, 215, 33, [&](int x, int y) {
        return x % 3 == 0 ? OUTLINE : k.sun.at(0.6 + 0.4 * ((y % 2)));
    });
    paint_cone(p, 210.5, 26, 6, 8, k.roof);
    p.canvas.plot(210, 17, OUTLINE);
    for (int wy = 88; wy < 124; wy += 12) {
        p.canvas.fill_rect(205, wy, 206, wy + 4, solid(k.window));
    }

    // The quay stops at x 185, where the foot of the lighthouse rock begins at 186, and both end
    // on row 153, directly above the first row of water.
    paint_quay(p, k, 0, 185, 150, 153);
    paint_port_water(p, k, 154, -1, 0.5);
    // The mole and the ships in the harbour.
    paint_courses(p, 0, 172, 120, 178, k.stone, 0.55, 3, 7);
    // The mole lies in rows 171 to 178, well inside the area that the water fills from row 154
    // down, so it has to come after the water. This single row is its sunlit top.
    p.canvas.fill_rect(0, 171, 120, 171, [&](int x, int y) { return shade(k.stone, 0.9, x, y); });
    paint_sailing_ship(p, 40, 168, 46, false);
    paint_sailing_ship(p, 130, 190, 36, true);
    paint_rowing_boat(p, 96, 163, 12);
}

void draw_ragusa(Picture& p) {
    PortColours c{hex(0x0c3a8c), hex(0x4c8ad8), hex(0xcfe4f4), hex(0x90a0b8), hex(0xffffff),
                  hex(0x56667a), hex(0x9aa8b4), hex(0x3c4030), hex(0xa8a484), hex(0x1c3418),
                  hex(0x6a9044), hex(0x5a5046), hex(0xf2e4c8), hex(0x8a7a66), hex(0xf0e2c4),
                  hex(0x5a1c0e), hex(0xe06a3a), hex(0x2a78a8), hex(0x062440), hex(0xffffff)};
    PortKit k = make_port_kit(p, c, 303);
    Material rock{p.palette.ramp(12, {hex(0x24221e), hex(0xc0b49a)}), 0.2, 2.5, 51};
    const int axis = 152;
    paint_port_sky(p, k, axis, {40, 10, 0.1, 0.35});
    // The bare mountain behind the town.
    paint_hills(
        p, 0, 319, [](int x) { return 66 + x * 0.08 + 6 * std::sin(x / 23.0); }, axis, k.hill, 0.7,
        0.55);

    // Roofs inside the walls, then the walls themselves rising from the sea.
    paint_town(p, k, 60, 250, 124, 14, 22, 53, 0.7);
    // The wall painted next starts near row 126 and hides the feet of the houses. With bases of
    // 132 to 134 and heights of 10 to 16 their wall tops fall between rows 116 and 124, so they
    // still look over it.
    paint_town(p, k, 70, 240, 132, 10, 16, 54, 0.75);
    std::vector<Point> scarp = {{56, 152}, {60, 128}, {246, 126}, {250, 152}};
    p.canvas.fill_polygon(scarp, [&](int x, int y) {
        // Courses are three rows high with a joint on the last row, and the upright joints, seven
        // columns apart, move by three in odd courses. Row 131 is five below 126, so it is in
        // course 1 and is a joint; in row 129 the upright joint falls at x 60, as 63 divides by 7.
        int row = (y - 126) / 3;
        bool joint = (y - 126) % 3 == 2 || (x + (row & 1) * 3) % 7 == 0;
        double t =
            0.78 - (y - 126) / 70.0 - (joint ? 0.18 : 0.0) + (hash01(x / 7, row, 55) - 0.5) * 0.12;
        return shade(k.stone, t, x, y);
    });
    paint_merlons(p, 60, 246, 128, 3, 3, 3, k.stone, 0.8);
    // Square towers along the walls.
    for (int tx : {92, 136, 232}) {
        paint_courses(p, tx, 112, tx + 11, 140, k.stone, 0.8, 3, 6);
        p.canvas.fill_rect(tx + 8, 112, tx + 11, 140,
                           [&](int x, int y) { return shade(k.stone, 0.4, x, y); });
        paint_merlons(p, tx - 1, tx + 12, 112, 2, 3, 2, k.stone, 0.8);
        p.canvas.fill_rect(tx + 4, 118, tx + 5, 122, solid(k.window));
    }
    // The round fortress tower at the east end of the walls.
    paint_cylinder(p, 176, 104, 140, 14, 16, k.stone);
    paint_merlons(p, 162, 190, 104, 2, 4, 2, k.stone, 0.7);
    for (int ax = 166; ax < 188; ax += 6) {
        p.canvas.fill_rect(ax, 112, ax + 1, 116, solid(k.window));
    }
    // The fortress on its rock over the sea to the west.
    std::vector<Point> crag = {{0, 156},  {0, 118},  {10, 112}, {30, 110},
                               {44, 116}, {54, 140}, {58, 156}};
    // The tone drops to the right and downward, so the upper left of the crag is brightest. The
    // noise uses wider steps in x than in y, which stretches its patches sideways like layers of
    // rock.
    p.canvas.fill_polygon(crag, [&](int x, int y) {
        double t =
            0.75 - (x - 10) / 80.0 + (fbm(x / 4.0, y / 3.0, 3, 57) - 0.5) * 0.7 - (y - 110) / 120.0;
        return shade(rock, t, x, y);
    });
    paint_courses(p, 4, 100, 46, 114, k.stone, 0.7, 3, 6);
    p.canvas.fill_rect(36, 100, 46, 114, [&](int x, int y) { return shade(k.stone, 0.4, x, y); });
    paint_merlons(p, 4, 46, 100, 3, 3, 2, k.stone, 0.75);
    for (int wx = 10; wx < 34; wx += 8) {
        p.canvas.fill_rect(wx, 105, wx + 1, 109, solid(k.window));
    }
    // The bell tower in the free column.
    paint_courses(p, 202, 50, 217, 128, k.stone, 0.8, 3, 5);
    p.canvas.fill_rect(212, 50, 217, 128, [&](int x, int y) { return shade(k.stone, 0.4, x, y); });
    for (int wy = 58; wy < 120; wy += 16) {
        p.canvas.fill_rect(206, wy, 207, wy + 5, solid(k.window));
    }
    // The clock face.
    p.canvas.fill_ellipse(209.5, 67, 4, 4, solid(k.window));
    // The plaster disc is one pixel smaller than the dark one beneath it, and the difference
    // remains as the rim. The hands come last, two pixels up and two to the right from the same
    // point.
    p.canvas.fill_ellipse(209.5, 67, 3, 3,
                          [&](int x, int y) { return shade(k.plaster, 0.9, x, y); });
    p.canvas.line(209, 67, 209, 65, k.window);
    p.canvas.line(209, 67, 211, 67, k.window);
    paint_wall(p, 201, 36, 218, 49, k.stone, 0.75);
    for (int ax = 204; ax < 216; ax += 5) {
        p.canvas.fill_rect(ax, 39, ax + 2, 47, solid(k.window));
    }
    paint_dome(p, 209.5, 36, 8, 9, k.roof);
    p.canvas.fill_rect(209, 22, 210, 27, solid(OUTLINE));

    paint_port_water(p, k, 153, -1, 0.45);
    // Broken rocks at the foot of the walls.
    for (int i = 0; i < 12; ++i) {
        // Stones are spaced 17 columns apart with up to 10 of jitter, so the last one is centred
        // between 237 and 247, still in front of the wall's foot, which ends at x 250.
        double cx = 50 + i * 17 + hash01(i, 1, 59) * 10;
        double r = 3 + hash01(i, 2, 59) * 5;
        std::vector<Point> stone;
        for (int a = 0; a < 7; ++a) {
            // The angles run from half a turn to a full turn, where the sine is zero or negative,
            // so the points form an arch above row 155 and the polygon closes along its base. With
            // r 5 and the largest factor, 1.1, a stone rises 5 * 1.1 * 0.8 = 4.4 rows.
            double ang = 3.14159 + a * 3.14159 / 6;
            double rr = r * (0.6 + 0.5 * hash01(i, a + 3, 59));
            stone.push_back({cx + std::cos(ang) * rr, 155 + std::sin(ang) * rr * 0.8});
        }
        p.canvas.fill_polygon(stone, [&](int xx, int yy) {
            return shade(rock, 0.7 - (xx - cx + r) / (2.5 * r) - (yy - 150) / 12.0, xx, yy);
        });
    }
    paint_sailing_ship(p, 90, 182, 44, false);
    paint_rowing_boat(p, 30, 170, 12);
    paint_rowing_boat(p, 160, 166, 10);
}

void draw_split(Picture& p) {
    PortColours c{hex(0x2a4a98), hex(0x88a8dc), hex(0xf6e0b8), hex(0x9a8aa0), hex(0xfff4e0),
                  hex(0x6a7896), hex(0xa8b4c8), hex(0x4a4c38), hex(0xb4ac8c), hex(0x203a1a),
                  hex(0x7e9c4a), hex(0x6a5e4c), hex(0xf8ecd2), hex(0x907a60), hex(0xfae6c6),
                  hex(0x5a200e), hex(0xd8683a), hex(0x7094b8), hex(0x0a2a48), hex(0xfff8e0)};
    PortKit k = make_port_kit(p, c, 404);
    Ramp trunk = p.palette.ramp(5, {hex(0x3a2614), hex(0xa07a4a)});
    const int axis = 156;
    paint_port_sky(p, k, axis, {60, 120, 0.25, 0.45});
    paint_hills(p, 0, 319, ridge(80, 20, 50, 61), axis, k.far_hill, 0.6);
    paint_hills(p, 0, 319, ridge(104, 10, 35, 62), axis, k.hill, 0.7);
    paint_town(p, k, 0, 320, 122, 10, 18, 63, 0.65);

    // The palace front along the water: a plain lower wall with small windows, an open
    // gallery of columns above, square towers at the corners.
    paint_courses(p, 6, 120, 192, 150, k.stone, 0.8, 3, 9);
    p.canvas.fill_rect(10, 124, 188, 134, [&](int x, int y) {
        // The gallery repeats every seven columns: a bright and a darker one make up a pillar, and
        // the other five are the opening. In rows 124 and 125 the opening is shadowed stone
        // instead of the window colour, as under a lintel.
        int col = (x - 10) % 7;
        if (col < 2) {
            return shade(k.plaster, col == 0 ? 0.95 : 0.6, x, y);
        }
        return y < 126 ? shade(k.stone, 0.3, x, y) : k.window;
    });
    p.canvas.fill_rect(6, 135, 192, 136, [&](int x, int y) { return shade(k.plaster, 0.9, x, y); });
    paint_windows(p, 12, 140, 186, 148, 2, 4, 9, 10, false, k.window, k.plaster.ramp.at(1.0));
    // The towers come after the gallery so that they cover it where they stand. The last starts at
    // 180 and is twelve wide, which brings it flush with the end of the front at 192.
    for (int tx : {6, 92, 180}) {
        paint_courses(p, tx, 106, tx + 12, 150, k.stone, 0.85, 3, 6);
        p.canvas.fill_rect(tx + 8, 106, tx + 12, 150,
                           [&](int x, int y) { return shade(k.stone, 0.45, x, y); });
        paint_merlons(p, tx, tx + 12, 106, 2, 2, 2, k.stone, 0.8);
        p.canvas.fill_rect(tx + 4, 112, tx + 5, 117, solid(k.window));
    }
    // The cathedral's bell tower, storey upon storey of arches, in the free column.
    for (int s = 0; s < 5; ++s) {
        // Storeys are twenty rows high and meet without a gap: the lowest covers rows 131 to 150,
        // the next 111 to 130, and the fifth ends at row 51, right under the spire. The inset
        // takes one column from both sides per storey.
        int y1 = 150 - s * 20, y0 = y1 - 19;
        int inset = s;
        paint_courses(p, 200 + inset, y0, 219 - inset, y1, k.stone, 0.82, 3, 6);
        // The shadow starts at x 212 in all five storeys while the right edge moves in, so it
        // shrinks from eight columns at the foot to four at the top.
        p.canvas.fill_rect(212, y0, 219 - inset, y1,
                           [&](int x, int y) { return shade(k.stone, 0.42, x, y); });
        p.canvas.fill_rect(200 + inset, y0, 219 - inset, y0,
                           [&](int x, int y) { return shade(k.plaster, 1.0, x, y); });
        if (s > 0) {
            // The bounds move in with the storey, which drops openings as the tower narrows: three
            // for s 1 and 2, two for s 3 and 4. The lowest storey stays closed.
            for (int ax = 203 + inset; ax < 217 - inset; ax += 4) {
                p.canvas.fill_rect(ax, y0 + 5, ax + 1, y0 + 13, solid(k.window));
            }
        }
    }
    paint_cone(p, 209.5, 50, 6, 22, k.stone);
    p.canvas.fill_rect(209, 22, 210, 28, solid(OUTLINE));
    p.canvas.plot(208, 25, OUTLINE);
    p.canvas.plot(211, 25, OUTLINE);

    // The waterfront promenade with its palms.
    paint_quay(p, k, 0, 319, 150, 156);
    for (int i = 0; i < 6; ++i) {
        // Height and lean alternate between even and odd palms, and the seed changes with i, so
        // the even spacing of 34 columns does not look stamped. They are planted at row 151, on
        // the quay, which therefore comes first.
        paint_palm(p, 20 + i * 34, 151, 22 + (i % 2) * 4, (i % 2 ? 0.15 : -0.1), trunk,
                   k.green_ramp, 70 + i);
    }
    paint_port_water(p, k, 157, 60, 0.5);
    paint_sailing_ship(p, 120, 186, 40, true);
    paint_rowing_boat(p, 40, 172, 13);
    paint_rowing_boat(p, 70, 190, 16);
}

void draw_zadar(Picture& p) {
    PortColours c{hex(0x1a1e50), hex(0x8a5a88), hex(0xffa060), hex(0x6a3a58), hex(0xffc890),
                  hex(0x4a3a5a), hex(0x7a6a88), hex(0x3a3a2a), hex(0x9a8a6a), hex(0x1a2a16),
                  hex(0x6a7a3a), hex(0x5a4236), hex(0xf0c8a0), hex(0x7a5a50), hex(0xf8d8b8),
                  hex(0x4a180e), hex(0xd06038), hex(0xc07868), hex(0x141c38), hex(0xfff0b0)};
    PortKit k = make_port_kit(p, c, 505);
    const int axis = 142;
    paint_port_sky(p, k, axis, {50, 130, 0.45, 0.6});
    // The disc sits low enough for the seafront, painted later from row 140 down, to hide its
    // lower part, so the sun seems to be setting into the sea.
    paint_sun(p, 50, 134, 11, k.sun);
    // A low, flat shore: the town stands only a little above the sea.
    paint_hills(p, 150, 319, ridge(136, 2, 40, 81), axis, k.far_hill, 0.5);
    // The row ends at 330, beyond the picture's last column, 319. A house is shortened only at x1,
    // so here the picture's edge cuts the town off and it seems to go on.
    paint_town(p, k, 80, 330, 140, 9, 16, 83, 0.55);
    paint_courses(p, 60, 132, 330, 140, k.stone, 0.6, 3, 7);

    // The round church: a tall drum under a low cone, with a small round apse.
    paint_cylinder(p, 118, 104, 140, 20, 20, k.stone);
    for (int ax = 104; ax < 134; ax += 7) {
        p.canvas.fill_rect(ax, 112, ax + 1, 120, solid(k.window));
    }
    p.canvas.fill_rect(98, 122, 138, 123, [&](int x, int y) { return shade(k.stone, 0.3, x, y); });
    paint_cone(p, 118, 104, 21, 10, k.roof);
    paint_cylinder(p, 144, 118, 140, 8, 8, k.stone);
    paint_dome(p, 144, 118, 8, 6, k.roof);
    // The cathedral's bell tower in the free column.
    paint_courses(p, 201, 40, 217, 140, k.stone, 0.75, 3, 6);
    p.canvas.fill_rect(211, 40, 217, 140, [&](int x, int y) { return shade(k.stone, 0.35, x, y); });
    for (int s = 0; s < 4; ++s) {
        // Storeys start at rows 50, 72, 94 and 116. The openings lose a row with each storey
        // downward, from nine rows at the top to six at the bottom, and a light ledge follows
        // twelve rows below the start.
        int wy = 50 + s * 22;
        for (int ax = 204; ax < 215; ax += 5) {
            p.canvas.fill_rect(ax, wy, ax + 1, wy + 8 - s, solid(k.window));
        }
        p.canvas.fill_rect(201, wy + 12, 217, wy + 12,
                           [&](int x, int y) { return shade(k.plaster, 0.9, x, y); });
    }
    paint_cone(p, 209, 40, 9, 18, k.roof);
    p.canvas.fill_rect(208, 16, 209, 22, solid(OUTLINE));

    // The long stone seafront, stepping down into the water.
    for (int i = 0; i < 3; ++i) {
        // The three steps cover rows 140 and 141, 142 and 143, 144 and 145, at tones 0.8, 0.6 and
        // 0.4. They end right above the water, which starts at row 146.
        p.canvas.fill_rect(0, 140 + i * 2, 319, 141 + i * 2,
                           [&](int x, int y) { return shade(k.stone, 0.8 - i * 0.2, x, y); });
    }
    paint_port_water(p, k, 146, 50, 0.6);
    paint_sailing_ship(p, 150, 176, 38, true);
    paint_rowing_boat(p, 60, 160, 12);
    paint_rowing_boat(p, 20, 186, 16);
}

void draw_naples(Picture& p) {
    PortColours c{hex(0x24407c), hex(0x7a9ac8), hex(0xf4d2a0), hex(0x8a8290), hex(0xfff0d8),
                  hex(0x5a5a78), hex(0x9a92a8), hex(0x3a2c24), hex(0x9a7658), hex(0x22381a),
                  hex(0x7c9a42), hex(0x50463c), hex(0xe6d8c0), hex(0xa0683a), hex(0xffd8a0),
                  hex(0x561e10), hex(0xd46a3c), hex(0x5a80a8), hex(0x0a2444), hex(0xfff8e0)};
    PortKit k = make_port_kit(p, c, 606);
    Ramp smoke = p.palette.ramp(10, {hex(0x3a3434), hex(0xe8e0d8)});
    Ramp lava = p.palette.ramp(4, {hex(0x801808), hex(0xffb030)});
    const int axis = 152;
    paint_port_sky(p, k, axis, {40, 60, 0.2, 0.3});
    // The volcano across the bay, its summit in the free column, the broken rim of an older
    // crater on its left shoulder.
    Profile cone = [](int x) {
        double d = std::fabs(x - 208.0);
        double y = 90 + d * 0.42 + 0.002 * d * d;
        // Inside five columns of the centre the slope is turned round, which hollows out the
        // summit: the outline is at row 93 at x 208 but at 90.5 five columns away, before the sine
        // is added.
        if (d < 6) {
            y = 90 + (6 - d) * 0.5; // the crater's lip
        }
        double rim = 112 + std::pow(std::fabs(x - 170.0) / 14.0, 2) * 8;
        // Rows count downward, so the minimum keeps the highest outline. The 146 holds up the
        // outer flanks: at x 319 the cone alone would lie near row 161, below the axis at 152, and
        // the land would vanish there.
        return std::min({y, rim, 146.0}) + 1.5 * std::sin(x / 5.0);
    };
    p.canvas.fill_below(60, 319, cone, axis, [&](int x, int y) {
        // The difference is positive where the ground climbs to the right, so the left flank is
        // lit and the right one is dark. Clamping at 0.3 keeps the small waves of the outline from
        // producing harsh stripes.
        double slope = cone(x - 2) - cone(x + 2);
        double down = (y - cone(x)) / 50.0;
        double t = 0.45 + std::clamp(slope * 0.12, -0.3, 0.3) + (x < 208 ? 0.1 : -0.1) -
                   down * 0.2 + (fbm(x / 6.0, y / 3.0, 3, 97) - 0.5) * 0.35;
        // Ash and old lava above, vineyards and woods on the lower slopes.
        double green = (y - 118) / 14.0 + (fbm(x / 8.0, y / 8.0, 2, 98) - 0.5) * 1.5;
        // Without noise the change to green would be a straight line at row 125, where (125 - 118)
        // / 14 is 0.5. The noise shifts it up and down to give a ragged edge.
        if (green > 0.5) {
            return k.green_ramp.dither(t + 0.1, x, y);
        }
        return shade(k.hill, t, x, y);
    });
    // Old lava streams and gullies run down the flanks.
    for (int i = 0; i < 26; ++i) {
        double x0 = 200 + hash01(i, 1, 92) * 16;
        // A gully that starts left of x 208 tends to lean left and one on the right to lean right,
        // with 0.4 of random play, so together they fan out from the summit.
        double lean = (x0 - 208) * 0.12 + (hash01(i, 2, 92) - 0.5) * 0.8;
        double len = 10 + hash01(i, 3, 92) * 24;
        for (int s2 = 0; s2 < int(len); ++s2) {
            int gx = int(x0 + lean * s2 * 1.6 + std::sin(s2 * 0.4 + i) * 1.2);
            // The row is measured from the outline at the shifted column, so a gully follows the
            // mountain's surface as it drifts. Pixels from row 120 down are left out, which keeps
            // most of the green slopes clear of streaks.
            int gy = int(cone(gx) + 1 + s2);
            if (gy < 120) {
                p.canvas.plot(gx, gy, shade(k.hill, lean < 0 ? 0.3 : 0.05, gx, gy));
            }
        }
    }
    // Villages at the foot of the mountain across the water.
    for (int i = 0; i < 30; ++i) {
        int hx = 150 + int(hash01(i, 1, 99) * 170);
        int hy = 143 + int(hash01(i, 2, 99) * 5);
        p.canvas.fill_rect(hx, hy - 2, hx + 2, hy, solid(k.plaster.ramp.at(0.9)));
        p.canvas.plot(hx + 2, hy - 2, k.plaster.ramp.at(0.4));
        p.canvas.plot(hx, hy - 3, k.roof.ramp.at(0.6));
        p.canvas.plot(hx + 1, hy - 3, k.roof.ramp.at(0.6));
    }
    paint_hills(p, 140, 319, ridge(146, 2, 30, 91), axis, k.far_hill, 0.5);
    // The glowing columns are 208 plus or minus 5, exactly the hollow that the cone function cuts
    // into the summit. The remainder by 3 cycles through 0.3, 0.6 and 0.9 of the ramp, and the
    // smoke then rises in front.
    for (int x = 203; x <= 213; ++x) {
        p.canvas.plot(x, 92, lava.at(0.3 + (x % 3) * 0.3));
    }
    paint_smoke(p, 208, 91, 88, 0.2, smoke, 93);

    // The hill behind the town, then the town along the shore and its castle of round towers
    // with the white arch of its gate.
    Profile town_hill = [](int x) {
        return 104 + 0.003 * (x - 60) * (x - 60) + 2 * std::sin(x / 7.0);
    };
    paint_hills(p, 0, 150, town_hill, axis, k.green, 0.8, 0.5);
    paint_town(p, k, 0, 150, 126, 8, 14, 94, 0.65);
    // Three rows of houses go down in order of their base, 126, 150 and 152, so the nearer ones
    // cover the farther ones; the castle then follows in front of them.
    paint_town(p, k, 0, 140, 150, 12, 26, 95, 0.7);
    paint_town(p, k, 4, 120, 152, 8, 14, 96, 0.75);
    paint_courses(p, 40, 114, 96, 150, k.stone, 0.7, 3, 8);
    p.canvas.fill_rect(40, 130, 96, 131, [&](int x, int y) { return shade(k.stone, 0.3, x, y); });
    for (int tx : {40, 68, 96}) {
        paint_cylinder(p, tx, 106, 150, 8, 9, k.stone);
        paint_merlons(p, tx - 8, tx + 8, 106, 2, 3, 2, k.stone, 0.7);
    }
    // The gate fills the gap between the towers: the left one reaches to 40 + 8 = 48 and the
    // middle one begins at 68 - 8 = 60, which leaves columns 49 to 59.
    paint_wall(p, 49, 116, 59, 150, k.plaster, 0.95);
    p.canvas.fill_rect(50, 120, 58, 120, [&](int x, int y) { return shade(k.plaster, 0.6, x, y); });
    p.canvas.fill_rect(51, 137, 57, 150, solid(k.window));
    p.canvas.fill_ellipse(54, 137, 3, 3, solid(k.window));
    p.canvas.fill_rect(52, 124, 56, 131,
                       [&](int x, int y) { return shade(k.plaster, 0.55, x, y); });
    p.canvas.fill_rect(62, 136, 74, 150, solid(k.window));
    p.canvas.fill_ellipse(68, 136, 6, 5, solid(k.window));
    p.canvas.fill_rect(84, 118, 85, 123, solid(k.window));
    paint_cypress(p, 132, 150, 18, k.green_ramp);
    paint_cypress(p, 138, 151, 14, k.green_ramp);

    paint_quay(p, k, 0, 150, 150, 153);
    paint_port_water(p, k, 154, -1, 0.5);
    paint_sailing_ship(p, 150, 184, 50, false);
    paint_sailing_ship(p, 30, 170, 30, true);
    paint_rowing_boat(p, 100, 164, 12);
}

void draw_athens(Picture& p) {
    PortColours c{hex(0x1e50a0), hex(0x78aee0), hex(0xfae8c0), hex(0xb09a8a), hex(0xfff6e4),
                  hex(0x806a78), hex(0xc0a8a8), hex(0x5a3e28), hex(0xd8b488), hex(0x2a3a1c),
                  hex(0x8a9a58), hex(0x5a4a3a), hex(0xf6e6c4), hex(0xa08060), hex(0xfff0d0),
                  hex(0x5a2410), hex(0xcc7042), hex(0x3a86b0), hex(0x082a4a), hex(0xfffff0)};
    PortKit k = make_port_kit(p, c, 707);
    Material marble{p.palette.ramp(12, {hex(0x6a5a4c), hex(0xfff8e8)}), 0.06, 2.0, 71};
    Ramp olive = p.palette.ramp(8, {hex(0x1e2818), hex(0x9aa878)});
    const int axis = 166;
    paint_port_sky(p, k, axis, {30, 40, 0.2, 0.25});
    paint_hills(p, 0, 319, ridge(110, 16, 70, 101), axis, k.far_hill, 0.6);
    // The pine-clad hill behind the town with its chapel on top.
    Profile hill = [](int x) {
        double d = (x - 214) / 40.0;
        // A parabola with its top near row 100 at x 214. It drops 58 rows within 40 columns and
        // reaches the axis row about 43 columns from the middle, so the wider range handed to
        // paint_hills leaves room for the whole foot.
        return 100 + 58 * d * d + 2 * std::sin(x / 4.0);
    };
    paint_hills(p, 150, 290, hill, axis, k.green, 0.9, 0.55);
    // Trees are scattered over x 176 to 254, up to 32 rows below the crest at their own column. On
    // the steep flanks that can pass the axis row; the quay is painted over rows 165 to 168 later.
    for (int i = 0; i < 70; ++i) {
        double x = 176 + hash01(i, 1, 102) * 78;
        double y = hill(int(x)) + 2 + hash01(i, 2, 102) * 30;
        paint_tree_clump(p, x, y, 1.5 + hash01(i, 3, 102) * 2, olive, 110 + i);
    }
    paint_wall(p, 211, 93, 217, 99, k.plaster, 0.95);
    paint_dome(p, 214, 93, 3, 3, k.plaster);
    p.canvas.plot(214, 88, OUTLINE);
    p.canvas.plot(214, 89, OUTLINE);

    // The rock: a flat top on cliffs, lit from the left; the temple stands just below the
    // port screen's panel.
    const int r = 126; // top of the rock
    // The upper points hang on r, as do the wall and both temples, so changing r moves them
    // together. The foot is fixed at row 164, just above the quay's top.
    std::vector<Point> rock = {{10, 164},      {24, r + 14.0}, {40, r + 4.0},   {60, r + 0.0},
                               {170, r - 1.0}, {186, r + 6.0}, {196, r + 18.0}, {214, 164}};
    p.canvas.fill_polygon(rock, [&](int x, int y) {
        double ledge = fbm(x / 5.0, y / 2.0, 3, 73);
        double t = 0.72 - (x - 20) / 300.0 - (y - r) / 70.0 + (ledge - 0.5) * 0.6;
        // Adding the noise to y before the remainder bends the dark ledges by a few rows, so that
        // they wander along the cliff instead of running level.
        if ((y + int(ledge * 6)) % 7 == 0) {
            t -= 0.2;
        }
        return shade(k.hill, t, x, y);
    });
    paint_courses(p, 56, r - 6, 176, r, k.stone, 0.7, 3, 10);
    // The temple: steps, a row of columns before the shadowed hall, beams and a pediment.
    paint_wall(p, 70, r - 4, 160, r - 2, marble, 0.9);
    paint_wall(p, 72, r - 6, 158, r - 5, marble, 0.75);
    // The hall is darkest at the upper left, at 0.12, and gains 0.24 down its twelve rows and
    // about 0.14 across, reaching 0.5. It must come before the columns, since it shows through as
    // the shade between them.
    p.canvas.fill_rect(73, r - 19, 158, r - 7, [&](int x, int y) {
        return shade(marble, 0.12 + (y - (r - 19)) / 50.0 + (x - 73) / 600.0, x, y);
    });
    // Fourteen columns stand six apart, with cx from 74 to 152. They fill rows r - 19 to r - 7,
    // between the beam that ends at r - 20 and the step that starts at r - 6.
    for (int cx = 74; cx <= 154; cx += 6) {
        paint_cylinder(p, cx + 1.5, r - 19, r - 7, 1.6, 1.9, marble);
    }
    paint_wall(p, 71, r - 24, 159, r - 20, marble, 0.85);
    for (int tx = 72; tx < 158; tx += 4) {
        p.canvas.fill_rect(tx, r - 23, tx, r - 21,
                           [&](int x, int y) { return shade(marble, 0.5, x, y); });
    }
    // The peak at x 115 is midway between 70 and 160, and the lower corners lie within the beam's
    // top row, so the gable rests on it without a gap.
    std::vector<Point> pediment = {{70, r - 23.5}, {115, r - 30.0}, {160, r - 23.5}};
    p.canvas.fill_polygon(pediment, [&](int x, int y) { return shade(marble, 0.7, x, y); });
    // A smaller temple at the west end.
    paint_wall(p, 36, r - 2, 54, r + 8, marble, 0.8);
    for (int cx = 37; cx < 54; cx += 4) {
        p.canvas.fill_rect(cx + 2, r, cx + 3, r + 7, solid(k.window));
    }
    std::vector<Point> small = {{35, r - 1.5}, {45, r - 6.0}, {55, r - 1.5}};
    p.canvas.fill_polygon(small, [&](int x, int y) { return shade(marble, 0.7, x, y); });

    // The lower town, olive groves and the harbour.
    paint_town(p, k, 0, 230, 166, 8, 14, 103, 0.7);
    for (int i = 0; i < 24; ++i) {
        double x = hash01(i, 1, 105) * 210;
        double y = 150 + hash01(i, 2, 105) * 12;
        paint_tree_clump(p, x, y, 2.5 + hash01(i, 3, 105) * 2, olive, 106 + i);
    }
    paint_quay(p, k, 0, 319, 165, 168);
    paint_port_water(p, k, 169, 30, 0.4);
    paint_sailing_ship(p, 40, 190, 40, true);
    paint_rowing_boat(p, 150, 178, 12);
}

void draw_alexandria(Picture& p) {
    PortColours c{hex(0x4a7ab0), hex(0xa8c4d4), hex(0xfbe6b0), hex(0xc0a078), hex(0xfff4d8),
                  hex(0xa08a70), hex(0xd8c4a0), hex(0x7a5a34), hex(0xf0d49c), hex(0x1e3a1a),
                  hex(0x7aa048), hex(0x7a6a50), hex(0xfff4dc), hex(0xb09468), hex(0xfff0d0),
                  hex(0x6a4a2a), hex(0xd8a868), hex(0x40a8b0), hex(0x0a3450), hex(0xffffe8)};
    PortKit k = make_port_kit(p, c, 808);
    Ramp trunk = p.palette.ramp(5, {hex(0x3a2814), hex(0xb08a58)});
    Ramp fire = p.palette.ramp(6, {hex(0xa02808), hex(0xfff4a0)});
    const int axis = 154;
    paint_port_sky(p, k, axis, {200, 10, 0.3, 0.15});
    // Desert haze and low dunes.
    paint_hills(p, 0, 319, ridge(134, 5, 80, 111), axis, k.far_hill, 0.4, 0.7);

    // White town with domes and slender towers.
    paint_town(p, k, 0, 196, 150, 10, 20, 113, 0.8);
    for (int i = 0; i < 4; ++i) {
        // The wall, dome, door and arch take their columns from dx, 20, 66, 112 and 158, so a
        // house moves as a unit. The door covers dx - 2 to dx + 1, an even width, so its arch is
        // centred on dx - 0.5.
        double dx = 20 + i * 46;
        paint_wall(p, int(dx) - 9, 124, int(dx) + 9, 150, k.plaster, 0.85);
        paint_dome(p, dx, 124, 9, 10, k.plaster);
        p.canvas.fill_rect(int(dx) - 2, 138, int(dx) + 1, 150, solid(k.window));
        p.canvas.fill_ellipse(dx - 0.5, 138, 2, 2, solid(k.window));
    }
    for (int mx : {48, 136}) {
        paint_cylinder(p, mx, 100, 150, 2.5, 3, k.plaster);
        p.canvas.fill_rect(mx - 4, 108, mx + 3, 109,
                           [&](int x, int y) { return shade(k.plaster, 0.5, x, y); });
        paint_cone(p, mx, 100, 3, 7, k.roof);
    }
    // The great lighthouse on its island: a tapering square base, an eight-sided storey, a
    // round lantern with its fire and a statue on top. The fire lights the sky around it.
    for (int y = 4; y < 60; ++y) {
        for (int x = 186; x < 234; ++x) {
            // The distance is 1 on an ellipse 24 columns wide and 20 rows high to either side of
            // the fire, because rows are weighted by 1.2. The x loop, 186 to 233, just encloses
            // it.
            double d = std::hypot(x - 209.5, (y - 27.0) * 1.2) / 24.0;
            // The ordered threshold turns the fading light into scattered pixels: at d 0.5 only
            // those with a bayer value above 0.65 are changed, so the glow thins out toward its
            // edge.
            if (d < 1.0 && bayer(x, y) > d * 1.1 + 0.1) {
                // The canvas holds palette indices, so the pixel is read back as a colour, mixed
                // with at most 35 percent of the glow and matched to the nearest entry. This tints
                // whatever is already there, so it belongs after the sky and before the tower.
                uint8_t c = p.canvas.get(x, y);
                p.canvas.plot(
                    x, y,
                    p.palette.nearest(mix(p.palette.colour(c), hex(0xffe0a0), 0.35 * (1 - d))));
            }
        }
    }
    std::vector<Point> island = {{176, 156}, {186, 146}, {234, 144}, {250, 156}};
    p.canvas.fill_polygon(island, [&](int x, int y) {
        return shade(k.hill, 0.7 - (y - 144) / 20.0 - (x > 215 ? 0.15 : 0.0), x, y);
    });
    // The base narrows by three columns on both sides between row 147 and row 80, from 195 to 224
    // down to 198 to 221.
    std::vector<Point> base = {{195, 147}, {198, 80}, {221, 80}, {224, 147}};
    p.canvas.fill_polygon(base, [&](int x, int y) {
        // Courses are three rows high with upright joints six columns apart, moved by half a block
        // in odd courses. The tone breaks at x 211, which gives a lit left face and a shaded right
        // one.
        int row = (y - 80) / 3;
        bool joint = (y - 80) % 3 == 2 || (x + (row & 1) * 3) % 6 == 0;
        double t = (x < 211 ? 0.8 : 0.42) - (joint ? 0.15 : 0.0) - (y - 80) / 400.0;
        return shade(k.stone, t, x, y);
    });
    for (int wy = 90; wy < 140; wy += 12) {
        // The windows on the shaded side sit four rows lower than those on the lit side.
        p.canvas.fill_rect(204, wy, 205, wy + 4, solid(k.window));
        p.canvas.fill_rect(215, wy + 4, 216, wy + 7, solid(k.window));
    }
    paint_merlons(p, 196, 223, 80, 2, 2, 2, k.stone, 0.8);
    // Eight faces: a lit narrow face, the front, a shaded narrow face.
    p.canvas.fill_rect(201, 50, 218, 77, [&](int x, int y) {
        int row = (y - 50) / 3;
        bool joint = (y - 50) % 3 == 2;
        // The faces are columns 201 to 203, 204 to 214 and 215 to 218. Darkening the first column
        // of the second and third marks the corners: x 204 falls from 0.7 to 0.5 and x 215 from
        // 0.35 to 0.15.
        double t = x < 204 ? 0.95 : x < 215 ? 0.7 : 0.35;
        if (x == 204 || x == 215) {
            t -= 0.2;
        }
        return shade(k.stone, t - (joint ? 0.12 : 0.0) + (row % 2) * 0.02, x, y);
    });
    for (int wy = 56; wy < 74; wy += 8) {
        p.canvas.fill_rect(209, wy, 210, wy + 3, solid(k.window));
    }
    paint_merlons(p, 200, 219, 50, 2, 2, 1, k.stone, 0.85);
    paint_cylinder(p, 209.5, 34, 47, 5, 5.5, k.stone);
    for (int cx = 206; cx <= 213; cx += 3) {
        p.canvas.fill_rect(cx, 36, cx, 40, solid(k.window));
    }
    // The fire is hottest near row 30 and cools with distance, from 1.05 down to 0.05 at six
    // pixels. The dome is painted after it and covers the top of the flames.
    p.canvas.fill_ellipse(209.5, 29, 5, 5.5, [&](int x, int y) {
        return fire.dither(1.05 - std::hypot(x - 209.5, (y - 30.0) * 0.9) / 6.0, x, y);
    });
    paint_dome(p, 209.5, 25, 5.5, 3, k.stone);
    // The statue: a standing figure with a raised arm.
    p.canvas.fill_rect(209, 15, 210, 22, solid(k.window));
    p.canvas.fill_rect(208, 18, 211, 21, solid(k.window));
    p.canvas.plot(209, 13, k.window);
    p.canvas.plot(210, 13, k.window);
    p.canvas.line(211, 18, 213, 13, k.window);

    // The quay runs to x 178, two columns past the left foot of the island at 176, so the two join
    // up.
    paint_quay(p, k, 0, 178, 150, 154);
    for (int i = 0; i < 7; ++i) {
        // Palms start every 27 columns with up to 7 of jitter, so the last stands between x 170
        // and 177, still on the quay. The lean runs from -0.25 to 0.25.
        paint_palm(p, 8 + i * 27 + int(hash01(i, 1, 115) * 8), 153,
                   24 + int(hash01(i, 2, 115) * 10), (hash01(i, 3, 115) - 0.5) * 0.5, trunk,
                   k.green_ramp, 116 + i);
    }
    paint_port_water(p, k, 155, 200, 0.4);
    paint_sailing_ship(p, 130, 186, 44, true);
    paint_sailing_ship(p, 30, 170, 28, true);
    paint_rowing_boat(p, 90, 164, 12);
}

} // namespace pictures
