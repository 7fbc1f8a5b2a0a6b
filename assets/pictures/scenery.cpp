/*
 * Paints skies, land, water, buildings, plants and ships into a picture, mostly by passing the
 * canvas fills a shader that works out a brightness and lets a ramp dither it to a palette index.
 * Painters write over what is already there, so a scene is built from back to front. Water also
 * reads the canvas and searches the palette, so what it mirrors and the ramps it needs must exist
 * before it is painted. Boats and ships use fixed indexes such as WOOD and SAIL instead of ramps.
 * The irregular detail comes from seeded noise, so a scene comes out the same on each run.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace pictures {

// Noise in 0..1 is recentred to add between -grain and +grain: with grain 0.1, a noise value of
// 0.75 adds 0.05. The sum may leave 0..1, since dither clamps it. A grain of 0 skips the noise.
uint8_t shade(const Material& m, double t, int x, int y) {
    double g = m.grain > 0 ? (fbm(x / m.scale, y / m.scale, 2, m.seed) - 0.5) * 2 * m.grain : 0;
    return m.ramp.dither(t + g, x, y);
}

void paint_sky(Picture& p, const SkyStyle& s, int horizon) {
    // Cloud density: long flat banks, denser and lower towards the horizon.
    auto density = [&](double x, double y) {
        double t = std::clamp(y / std::max(1, horizon), 0.0, 1.0);
        double n = fbm(x / 64.0, y / 11.0, 4, s.seed);
        // A positive result means cloud. The threshold falls from 0.68 to 0.46 as s.clouds goes
        // from 0 to 1, so more noise passes it. At the horizon with clouds at 1, n = 0.6 gives
        // 0.14 * 6 = 0.84. The last factor changes the density but not where clouds lie.
        return (n - (0.68 - 0.22 * s.clouds)) * 6.0 * (0.2 + 0.8 * t);
    };
    p.canvas.fill_rect(0, 0, WIDTH - 1, horizon, [&](int x, int y) {
        double t = double(y) / std::max(1, horizon);
        double dx = (x - s.sun_x) / 160.0, dy = (y - s.sun_y) / 100.0;
        // Brightness around the sun fades smoothly in an oval wider than it is high. At 160
        // columns or 100 rows away only about 5 percent of s.glow is left.
        double glow = s.glow * std::exp(-(dx * dx + dy * dy) * 3.0);
        if (s.clouds > 0) {
            // Between 0 and 0.05 the share of cloud pixels grows with d: at 0.02 the threshold is
            // 0.4. Pixels that fail fall through to the plain sky below.
            double d = density(x, y);
            // A thin dithered fringe softens the edge; inside, tops are lit, bellies shaded.
            if (d > 0 && (d > 0.05 || bayer(x, y) < d / 0.05)) {
                // Compares the density two rows below with that two rows above. More cloud below
                // means this is the top of a bank, which is brightened, while the opposite darkens
                // the underside.
                double lit = std::clamp((density(x, y + 2) - density(x, y - 2)) * 3.0, -1.0, 1.0);
                double ct = 0.45 + 0.4 * lit + 0.15 * std::min(d, 1.0) + glow * 1.2 - 0.2 * t;
                return s.cloud.dither(ct, x, y);
            }
        }
        // The ramp runs from the top of the sky to the horizon. The power brings the horizon
        // colours in a little sooner: t = 0.25 becomes about 0.31.
        return s.sky.dither(std::pow(t, 0.85) + glow, x, y);
    });
}

void paint_sun(Picture& p, double cx, double cy, double r, const Ramp& disc) {
    p.canvas.fill_ellipse(cx, cy, r, r, [&](int x, int y) {
        // d runs from 0 at the centre to about 1 at the rim, so the disc falls from the end of its
        // ramp to the middle.
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
        return disc.dither(1.0 - 0.5 * d * d, x, y);
    });
}

// Returns the height of a skyline for any column, taken from one fixed row of the noise. Rows
// count downwards, so noise above 0.5 raises the ground: 0.75 with amplitude 20 gives base - 10.
// The values are captured by copy, so the profile outlives this call.
Profile ridge(double base, double amplitude, double wavelength, uint32_t seed) {
    return [=](int x) {
        double n = fbm(x / wavelength, 0.5, 4, seed);
        return base - amplitude * (n - 0.5) * 2.0;
    };
}

// The profile is also asked for columns two to either side of the one being painted, so it must
// accept values just outside x0..x1.
void paint_hills(Picture& p, int x0, int x1, const Profile& top, int bottom, const Material& m,
                 double light, double base) {
    p.canvas.fill_below(x0, x1, top, bottom, [&](int x, int y) {
        double slope = top(x - 2) - top(x + 2); // > 0 where the ground rises to the right
        double depth = (y - top(x)) / 40.0;
        // Slopes rising to the right are lit and falling ones darkened. A difference of 2 rows
        // adds 0.24 * light, and from about 3 rows the clamp holds it at 0.35. Forty rows below
        // the crest the ground is 0.15 darker.
        double t = base + light * std::clamp(slope * 0.12, -0.35, 0.35) - 0.15 * depth;
        // Gullies and ledges.
        t += (fbm(x / 9.0, y / 5.0, 3, m.seed + 3) - 0.5) * 0.3;
        if (y - top(x) < 1.5) {
            t += 0.12 * light; // rim light on the crest
        }
        return shade(m, t, x, y);
    });
}

// Paints water where is_water says so, mixing a depth-dependent water colour with the pixel
// mirrored at row axis. It can only reflect what is already on the canvas, and the palette needs
// its ramps beforehand because the result goes through nearest.
void paint_water(Picture& p, const std::function<bool(int, int)>& is_water, int axis,
                 const WaterStyle& s) {
    // Searching the palette for every pixel would be slow, so results are kept by source index,
    // depth level and crest. Within one call these three fix the colour, so anything new that
    // affects the colour must also join the key.
    std::map<std::tuple<int, int, int>, uint8_t> cache;
    for (int y = 0; y < HEIGHT; ++y) {
        // Runs from 0 at the axis towards 1 at the bottom: with the axis at row 120, row 160 has
        // depth 0.5.
        double depth = std::clamp(double(y - axis) / std::max(1, HEIGHT - axis), 0.0, 1.0);
        for (int x = 0; x < WIDTH; ++x) {
            if (!is_water(x, y)) {
                continue;
            }
            // Waves get larger towards the viewer.
            double scale = 0.6 + depth * 2.5;
            // The noise is stretched far more across than down, which gives flat, wide waves.
            double wave = fbm(x / (14.0 * scale), y / (1.2 * scale), 3, s.seed);
            // Sideways shift of the reflection, at most half of s.ripple at the axis and one and a
            // half times it near the bottom.
            int ripple =
                int(std::lround(std::sin(y * 1.7 + wave * 9.0) * s.ripple * (0.5 + depth)));
            // Mirrors the row at the axis: with axis 120, row 130 looks at row 110.
            int sy = 2 * axis - y;
            int sx = x + ripple;
            int src = -1;
            // Rows at or above the axis, and those whose mirror image lies above the picture, keep
            // src at -1 and get plain water. get clamps the column, so a ripple past the side
            // repeats the edge pixel.
            if (sy >= 0 && sy < y) {
                src = p.canvas.get(sx, sy);
            }
            // Reduces depth to 16 levels, dithered so that no bands show: depth 0.5 gives 7.5,
            // which becomes 7 or 8 depending on the pixel. Few levels also keep the cache small.
            int level = int(depth * 15.0 + bayer(x, y) * 0.99);
            int crest = 0;
            if (wave > 0.66) {
                crest = 2;
            } else if (wave > 0.6) {
                crest = 1;
            } else if (wave < 0.36) {
                crest = -1;
            }
            // A negative sun_x turns the sun's path off. The path widens from 12 columns either
            // side at the axis to about 52 near the viewer, needs higher waves towards its edges,
            // and loses about a third of its pixels to the hash so that it sparkles. It overrides
            // the crest chosen above.
            if (s.sun_x >= 0) {
                double d = std::fabs(x - s.sun_x) / (12.0 + depth * 40.0);
                if (d < 1.0 && wave > 0.5 + d * 0.15 && hash01(x, y, s.seed) > 0.35) {
                    crest = 3;
                }
            }
            auto key = std::make_tuple(src, level, crest);
            auto found = cache.find(key);
            uint8_t out;
            if (found != cache.end()) {
                out = found->second;
            } else {
                double lt = level / 15.0;
                Rgb water = mix(s.far_colour, s.near_colour, lt);
                // k is the share of the mirrored colour, moving from reflect_far at the axis to
                // reflect_near in front.
                double k = s.reflect_far + (s.reflect_near - s.reflect_far) * lt;
                Rgb c = src >= 0 ? mix(water, p.palette.colour(src), k) : water;
                if (crest == 1) {
                    c = mix(c, Rgb{255, 255, 255}, 0.12);
                } else if (crest == 2) {
                    c = mix(c, Rgb{255, 255, 255}, 0.25);
                } else if (crest == 3) {
                    c = mix(c, Rgb{255, 250, 220}, 0.6);
                } else if (crest == -1) {
                    c = mix(c, Rgb{0, 0, 20}, 0.15);
                }
                out = p.palette.nearest(c);
                cache[key] = out;
            }
            p.canvas.plot(x, y, out);
        }
    }
}

void paint_wall(Picture& p, int x0, int y0, int x1, int y1, const Material& m, double light) {
    p.canvas.fill_rect(x0, y0, x1, y1, [&](int x, int y) {
        // The wall darkens by 0.12 from top to bottom. The maximum avoids a division by zero for a
        // wall one row high.
        double v = double(y - y0) / std::max(1, y1 - y0);
        return shade(m, light - 0.12 * v, x, y);
    });
}

void paint_courses(Picture& p, int x0, int y0, int x1, int y1, const Material& m, double light,
                   int course, int brick) {
    p.canvas.fill_rect(x0, y0, x1, y1, [&](int x, int y) {
        int row = (y - y0) / course;
        // Odd rows shift by half a brick so that the upright joints do not line up: with bricks 8
        // wide the shift is 4.
        int offset = (row & 1) * brick / 2;
        // The last row of a course and the first column of a brick form the joints. With a course
        // of 4 these are rows 3, 7, 11 and so on from the top. course and brick must not be zero.
        bool joint = (y - y0) % course == course - 1 || (x - x0 + offset) % brick == 0;
        // The hash takes the brick's number rather than the pixel, so one stone has a single tone,
        // up to 0.08 lighter or darker.
        double stone = (hash01((x - x0 + offset) / brick, row, m.seed) - 0.5) * 0.16;
        double v = double(y - y0) / std::max(1, y1 - y0);
        double t = light + stone - 0.1 * v - (joint ? 0.22 : 0.0);
        return shade(m, t, x, y);
    });
}

void paint_windows(Picture& p, int x0, int y0, int x1, int y1, int w, int h, int step_x, int step_y,
                   bool arched, uint8_t dark, uint8_t sill) {
    // The bound leaves row wy + h free for the sill, so window and sill both end by y1. Both steps
    // must be positive or the loops would not end.
    for (int wy = y0; wy + h <= y1; wy += step_y) {
        for (int wx = x0; wx + w <= x1 + 1; wx += step_x) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Leaving out the two upper corner pixels makes the top look rounded, which
                    // needs a window more than 2 wide.
                    if (arched && y == 0 && w > 2 && (x == 0 || x == w - 1)) {
                        continue;
                    }
                    p.canvas.plot(wx + x, wy + y, dark);
                }
            }
            for (int x = 0; x < w; ++x) {
                p.canvas.plot(wx + x, wy + h, sill);
            }
        }
    }
}

void paint_gable_roof(Picture& p, int x0, int x1, int base, int h, const Material& m) {
    double mid = (x0 + x1) / 2.0;
    // The corners reach one pixel past the walls on either side, forming the eaves.
    std::vector<Point> pts = {
        {x0 - 1.0, base + 0.5}, {mid, base - h + 0.0}, {x1 + 2.0, base + 0.5}};
    p.canvas.fill_polygon(pts, [&](int x, int y) {
        bool left = x < mid;
        // Counts from the ridge down and darkens one row in three to suggest tiles. The left slope
        // is the lit one.
        int row = (y - (base - h)) % 3;
        double t = (left ? 0.7 : 0.38) - (row == 2 ? 0.16 : 0.0);
        t += (hash01(x / 2, y / 3, m.seed) - 0.5) * 0.12;
        return shade(m, t, x, y);
    });
}

void paint_house(Picture& p, int x0, int x1, int base, int height, const Material& wall,
                 const Material& roof, double light, uint8_t window) {
    paint_wall(p, x0, base - height, x1, base, wall, light);
    // A shaded strip on the right side gives the block depth.
    int side = std::max(1, (x1 - x0) / 6);
    paint_wall(p, x1 - side + 1, base - height, x1, base, wall, light - 0.25);
    // Width of the lit front without the shaded strip. Fronts under 5 columns or walls under 7
    // rows get no windows.
    int w = x1 - x0 + 1 - side;
    if (w >= 5 && height >= 7) {
        // A front 12 wide uses step 5 and starts at x0 + 1, which puts windows at x0 + 1 and x0 +
        // 6. One 8 wide uses its own width as the step and starts at x0 + 4, so only a single
        // column of windows fits.
        int step = w >= 12 ? 5 : w;
        int first = x0 + (w - ((w - 2) / step) * step) / 2;
        paint_windows(p, first, base - height + 3, x1 - side, base - 2, 2, 3, step, 5, false,
                      window, wall.ramp.at(light + 0.3));
    }
    int rh = std::max(2, (x1 - x0) / 3);
    paint_gable_roof(p, x0, x1, base - height, rh, roof);
}

void paint_dome(Picture& p, double cx, double base, double rx, double ry, const Material& m) {
    p.canvas.fill_ellipse(cx, base, rx, ry, [&](int x, int y) {
        // The fill covers a full ellipse, so below the base line the pixel already there is handed
        // back, and only the upper half changes.
        if (y + 0.5 > base) {
            return p.canvas.get(x, y);
        }
        // nx, ny and nz form the direction the surface faces, as on a unit sphere. Where it faces
        // the viewer nz is 1, so the light is 0.7 and the brightness 0.15 + 0.525 = 0.675.
        double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - base) / ry;
        double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
        // Light from the upper left and towards the viewer.
        double l = -0.55 * nx - 0.45 * ny + 0.7 * nz;
        return shade(m, 0.15 + 0.75 * std::clamp(l, 0.0, 1.0), x, y);
    });
}

void paint_cylinder(Picture& p, double cx, int y0, int y1, double r_top, double r_bottom,
                    const Material& m) {
    for (int y = y0; y <= y1; ++y) {
        double v = double(y - y0) / std::max(1, y1 - y0);
        double r = r_top + (r_bottom - r_top) * v;
        int xa = int(std::ceil(cx - r - 0.5)), xb = int(std::floor(cx + r - 0.5));
        for (int x = xa; x <= xb; ++x) {
            // nx runs from about -1 at the left edge to 1 at the right, and the lower limit on r
            // avoids dividing by zero at a pointed end. The light peaks at nx = -0.35 and drops to
            // 0 before the right edge.
            double nx = (x + 0.5 - cx) / std::max(0.5, r);
            double l = std::clamp(0.8 - 0.7 * (nx + 0.35) * (nx + 0.35), 0.0, 1.0);
            p.canvas.plot(x, y, shade(m, 0.12 + 0.8 * l - 0.08 * v, x, y));
        }
    }
}

void paint_cone(Picture& p, double cx, int base, double half_width, int height, const Material& m) {
    std::vector<Point> pts = {
        {cx - half_width, base + 0.5}, {cx, base - height + 0.0}, {cx + half_width, base + 0.5}};
    p.canvas.fill_polygon(pts, [&](int x, int y) {
        double nx = (x + 0.5 - cx) / half_width;
        // Two flat-looking sides meet in a sharp line: the left goes from 0.55 at its edge to 0.75
        // at the middle, the right from 0.4 down to 0.2.
        double t = nx < 0 ? 0.75 + nx * 0.2 : 0.4 - nx * 0.2;
        return shade(m, t, x, y);
    });
}

void paint_merlons(Picture& p, int x0, int x1, int top, int w, int h, int gap, const Material& m,
                   double light) {
    // Only whole blocks are drawn. From 0 to 20 with w = 4 and gap = 3 they start at 0, 7 and 14,
    // as one at 21 would not fit.
    for (int x = x0; x + w - 1 <= x1; x += w + gap) {
        paint_wall(p, x, top - h, x + w - 1, top - 1, m, light + 0.08);
        // Repaints the block's last column darker, so it has to follow the wall.
        p.canvas.fill_rect(x + w - 1, top - h, x + w - 1, top - 1,
                           [&](int xx, int yy) { return shade(m, light - 0.25, xx, yy); });
    }
}

void paint_cypress(Picture& p, int x, int base, int height, const Ramp& green) {
    double w = std::max(1.5, height / 7.0);
    std::vector<Point> pts;
    // The outline goes down the left side from the tip and back up the right, so it does not cross
    // itself. The sine closes it at both ends, and the second factor moves the widest part below
    // the middle.
    for (int i = 0; i <= 12; ++i) {
        double v = i / 12.0;
        pts.push_back({x - w * std::sin(v * 3.14159) * (0.6 + 0.4 * v), base - height * (1 - v)});
    }
    for (int i = 12; i >= 0; --i) {
        double v = i / 12.0;
        pts.push_back({x + w * std::sin(v * 3.14159) * (0.6 + 0.4 * v), base - height * (1 - v)});
    }
    p.canvas.fill_polygon(pts, [&](int xx, int yy) {
        // Halving yy gives neighbouring rows the same random value, which makes upright flecks.
        // The left side is lighter.
        double t = 0.55 - (xx - x) / (w * 2.0) + (hash01(xx, yy / 2, 31) - 0.5) * 0.5;
        return green.dither(t * 0.8, xx, yy);
    });
}

void paint_palm(Picture& p, int x, int base, int height, double lean, const Ramp& trunk,
                const Ramp& leaves, uint32_t seed) {
    double tx = x, ty = base;
    for (int i = 0; i <= height; ++i) {
        double v = double(i) / height;
        // The bend grows with the square of the height, so the foot stays upright. With lean 0.2
        // and height 50 the top ends 10 columns to the side. tx and ty keep that last position,
        // where the fronds start.
        tx = x + lean * v * v * height;
        ty = base - i;
        for (int dx = -1; dx <= 1; ++dx) {
            double t = dx < 0 ? 0.8 : dx == 0 ? 0.55 : 0.25;
            // Darkening one row in three draws rings on the trunk.
            if (i % 3 == 0) {
                t -= 0.2;
            }
            p.canvas.plot(int(tx) + dx, int(ty), trunk.at(t));
        }
    }
    // Fronds arch out and droop.
    for (int f = 0; f < 9; ++f) {
        // Nine directions spread from left over the top to the right, since negative angles point
        // upwards here, and each is shifted by up to 0.15 radians.
        double ang = -3.14159 + f * (3.14159 / 8.0) + (hash01(f, 1, seed) - 0.5) * 0.3;
        double len = height * (0.45 + 0.2 * hash01(f, 2, seed));
        for (int s = 0; s < int(len); ++s) {
            double v = s / len;
            double fx = tx + std::cos(ang) * s;
            // The rise is flattened to 0.6, and the droop grows with the square of the distance
            // until it reaches half the frond's length at the tip.
            double fy = ty + std::sin(ang) * s * 0.6 + v * v * len * 0.5;
            double t = 0.75 - v * 0.5 - (std::cos(ang) > 0 ? 0.15 : 0.0);
            p.canvas.plot(int(fx), int(fy), leaves.at(t));
            p.canvas.plot(int(fx), int(fy) + 1, leaves.at(t - 0.3));
            if (s % 2 == 0) {
                p.canvas.plot(int(fx), int(fy) + 2, leaves.at(t - 0.4));
            }
        }
    }
}

void paint_tree_clump(Picture& p, double cx, double cy, double r, const Ramp& green,
                      uint32_t seed) {
    p.canvas.fill_ellipse(cx, cy, r, r * 0.8, [&](int x, int y) {
        double nx = (x - cx) / r, ny = (y - cy) / r;
        double l = 0.6 - 0.45 * nx - 0.5 * ny;
        double leaf = fbm(x / 2.0, y / 2.0, 2, seed) - 0.5;
        return green.dither(l + leaf * 0.7, x, y);
    });
}

void paint_smoke(Picture& p, double x, double y, double height, double drift, const Ramp& grey,
                 uint32_t seed) {
    for (int i = 0; i < int(height); ++i) {
        double v = i / height;
        // The plume bends further the higher it gets, like the palm's trunk, and sways up to 3
        // columns either way.
        double cx = x + drift * v * v * height + (noise(v * 5, 0, seed) - 0.5) * 6;
        double r = 2.5 + v * height * 0.3;
        double cy = y - i;
        for (int dx = int(-r); dx <= int(r); ++dx) {
            double d = std::fabs(dx) / r;
            double puff = fbm((cx + dx) / 5.0, cy / 5.0, 3, seed);
            // The threshold rises from 0.25 in the middle of the foot to 0.85 at the upper edges,
            // so the smoke breaks up towards its sides and top.
            if (puff > 0.25 + 0.45 * d * d + v * 0.15) {
                double t = 0.75 - 0.45 * (dx + r) / (2 * r) - v * 0.2 + (puff - 0.5) * 0.4;
                int px = int(cx + dx), py = int(cy);
                p.canvas.plot(px, py, grey.dither(t, px, py));
            }
        }
    }
}

void paint_rowing_boat(Picture& p, int x, int waterline, int length) {
    for (int i = 0; i < length; ++i) {
        double v = double(i) / (length - 1);
        // One row at the ends and three in the middle. The plot below places the lowest of them on
        // the waterline in each column. length must be at least 2 because v divides by length - 1.
        int depth = int(std::lround(2.5 * std::sin(v * 3.14159))) + 1;
        // Lifts the two outermost columns at either end by a row, for stem and stern.
        int rise = (i < 2 || i > length - 3) ? 1 : 0;
        for (int d = -1 - rise; d < depth; ++d) {
            uint8_t c = d < 0 ? PALE : d == 0 ? LIGHT_WOOD : WOOD;
            if (d == depth - 1) {
                c = DARK_WOOD;
            }
            p.canvas.plot(x + i, waterline - depth + d + 1, c);
        }
        p.canvas.plot(x + i, waterline + 1, OUTLINE);
    }
}

void paint_sailing_ship(Picture& p, int x, int waterline, int length, bool lateen) {
    const double L = length;
    const int hull_h = std::max(3, length / 6);
    // Hull: a sheer line rising to a stern castle on the left and to the bow on the right, a
    // rounded bottom, planks in bands of wood colours.
    for (int i = 0; i < length; ++i) {
        double v = i / (L - 1);
        // Extra height above the deck at both ends. For a length of 60 the stern rises 8.1 rows,
        // or 3.6 with a lateen sail, and the bow 4.8.
        double sheer = v < 0.22  ? (lateen ? 0.2 : 0.45) * L * (0.22 - v) / 0.22 * 0.3
                       : v > 0.8 ? (v - 0.8) / 0.2 * L * 0.08
                                 : 0.0;
        if (!lateen && v < 0.22) {
            // The minimum stops the slope from running out, so the castle ends in a step down to
            // the deck.
            sheer = std::max(sheer, L * 0.07); // the castle
        }
        int top = waterline - hull_h - int(std::lround(sheer));
        // Dividing by 0.52 rather than 0.5 leaves the curve slightly above zero at the ends. The
        // hull reaches up to two rows below the waterline.
        double keel = std::sqrt(std::max(0.0, 1 - std::pow((v - 0.5) / 0.52, 2)));
        int bottom = waterline + int(std::lround(keel * 1.5));
        for (int y = top; y <= bottom; ++y) {
            int from_top = y - top;
            // The later tests override the earlier ones: first rail and planks, then the dark row
            // at the water, a seam every third row, and last the outline.
            uint8_t c = from_top == 0 ? PALE : from_top == 1 ? LIGHT_WOOD : WOOD;
            if (y >= waterline - 1) {
                c = DARK_WOOD;
            }
            if (from_top > 1 && (y - waterline) % 3 == 0 && y < waterline - 1) {
                c = DARK_WOOD;
            }
            if (i == 0 || i == length - 1 || y == bottom) {
                c = OUTLINE;
            }
            p.canvas.plot(x + i, y, c);
        }
    }
    const int deck = waterline - hull_h;
    const int mast_x = x + int(L * (lateen ? 0.55 : 0.5));
    const int mast_h = int(L * (lateen ? 0.85 : 0.95));
    p.canvas.line(mast_x, deck, mast_x, deck - mast_h, DARK_WOOD);
    if (lateen) {
        // A long slanted yard with a triangular sail hanging from it.
        Point yard_low{mast_x - L * 0.5, deck - 2.0};
        Point yard_high{mast_x + L * 0.22, deck - mast_h - 2.0};
        Point clew{mast_x + L * 0.3, deck - 3.0};
        p.canvas.fill_polygon({yard_low, yard_high, clew}, [&](int xx, int yy) {
            // u goes from 0 at the low end of the yard to 1 at the sail's free corner and picks
            // one of three tones. The sine adds slanting dark folds over them.
            double u = (xx - yard_low.x) / (clew.x - yard_low.x);
            double fold = std::sin((xx - yy * 0.6) * 0.5);
            uint8_t c = u < 0.55 ? SAIL_LIGHT : u < 0.85 ? SAIL : SAIL_SHADOW;
            return fold > 0.92 ? SAIL_SHADOW : c;
        });
        p.canvas.line(yard_low.x, yard_low.y, yard_high.x, yard_high.y, DARK_WOOD);
    } else {
        // One square sail bellied by the wind, on a yard across the mast.
        const double sw = L * 0.3;
        const int top = deck - int(mast_h * 0.88), bottom = deck - int(mast_h * 0.22);
        for (int yy = top; yy <= bottom; ++yy) {
            double v = double(yy - top) / (bottom - top);
            // The sail is widest halfway down, by 12 percent.
            double half = sw * (1.0 + 0.12 * std::sin(v * 3.14159));
            for (int xx = int(mast_x - half); xx <= int(mast_x + half); ++xx) {
                double u = (xx - (mast_x - half)) / (2 * half);
                double t = 0.9 - u * 0.7 + std::sin(v * 3.14159) * 0.15;
                uint8_t c = t > 0.7 ? SAIL_LIGHT : t > 0.4 ? SAIL : SAIL_SHADOW;
                // Together with the next test this paints a red cross over the shading. At length
                // 60 the upright is 2 columns either side of the mast, and the crossbar is 1 row
                // either side of the middle and reaches half of the sail's half width.
                if (std::abs(xx - mast_x) <= std::max(1, length / 30) &&
                    std::abs(yy - (top + bottom) / 2) <= (bottom - top) / 4) {
                    c = RED;
                }
                if (std::abs(yy - (top + bottom) / 2) <= std::max(0, length / 40) &&
                    std::abs(xx - mast_x) <= half / 2) {
                    c = RED;
                }
                p.canvas.plot(xx, yy, c);
            }
        }
        p.canvas.line(mast_x - sw - 1, top - 1, mast_x + sw + 1, top - 1, DARK_WOOD);
        p.canvas.line(mast_x - sw, bottom + 1, mast_x, deck, WOOD);
        p.canvas.line(mast_x + sw, bottom + 1, x + length - 2, deck - 1, WOOD);
    }
    // Stays from the masthead to bow and stern, and a pennant.
    p.canvas.line(mast_x, deck - mast_h, x + length - 1, deck - int(L * 0.08), WOOD);
    p.canvas.line(mast_x, deck - mast_h, x + 1, deck - int(L * 0.05), WOOD);
    p.canvas.plot(mast_x + 1, deck - mast_h, RED);
    p.canvas.plot(mast_x + 2, deck - mast_h, RED);
    p.canvas.plot(mast_x + 3, deck - mast_h + 1, RED);
}

void paint_stars(Picture& p, int y1, int count, const Ramp& star, uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        int x = int(hash01(i, 1, seed) * WIDTH);
        // Multiplying two random values crowds the stars towards the top: they average a quarter
        // of y1 rather than half.
        int y = int(hash01(i, 2, seed) * hash01(i, 3, seed) * y1);
        double b = hash01(i, 4, seed);
        p.canvas.plot(x, y, star.at(b));
        // About 7 percent of the stars, the brightest, get four arms at half their brightness.
        if (b > 0.93) {
            p.canvas.plot(x - 1, y, star.at(b * 0.5));
            p.canvas.plot(x + 1, y, star.at(b * 0.5));
            p.canvas.plot(x, y - 1, star.at(b * 0.5));
            p.canvas.plot(x, y + 1, star.at(b * 0.5));
        }
    }
}

} // namespace pictures
