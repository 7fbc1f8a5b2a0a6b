// The game's icon: a caravel under a setting sun on a rounded tile, drawn in true colour with
// smooth edges at each size the desktop asks for.
//   make_icon OUTPUT_DIR SIZE...   writes OUTPUT_DIR/velmaro-SIZE.png for each size
//   make_icon --header FILE SIZE   writes the icon at SIZE as a C++ array for the window
#include "png_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 255 but stay fractional, so blends and sample sums are rounded just once,
// in draw_icon.
struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double t) {
    // Clamping lets callers pass a gradient position beyond either end and get the end colour.
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Point {
    double x, y;
};

// Inside test for a polygon, by the even-odd rule.
bool inside(const std::vector<Point>& polygon, Point p) {
    bool in = false;
    // j trails i by one and starts at the last vertex, which closes the polygon.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point &a = polygon[i], &b = polygon[j];
        // Counts edges crossed to the right of p. A horizontal edge fails the first test, so the
        // division is never by zero. For the main sail at (0.52, 0.33) the right edge lies at x
        // 0.653 and counts, the left at 0.387 does not: one crossing, so inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

bool in_rounded_square(Point p, double inset, double radius) {
    double lo = inset + radius, hi = 1 - inset - radius;
    // How far p lies beyond the inner square lo..hi on each axis. Along a straight side one of
    // them is zero, so the radius test trims just the corners. With inset 0.03 and radius 0.17,
    // (0.05, 0.05) gives 0.15 on both axes, and 0.045 exceeds 0.0289: outside.
    double dx = std::max({lo - p.x, p.x - hi, 0.0}), dy = std::max({lo - p.y, p.y - hi, 0.0});
    return p.x >= inset && p.x <= 1 - inset && p.y >= inset && p.y <= 1 - inset &&
           dx * dx + dy * dy <= radius * radius;
}

constexpr double HORIZON = 0.64;

// The colour at a point of the unit square (y downwards), or nothing outside the tile.
bool paint(Point p, Colour& out) {
    // What follows is painted back to front, each layer replacing or tinting out: sky or sea, sun,
    // swell, masts, sails, hull. Moving a step changes what hides what.
    if (!in_rounded_square(p, 0.03, 0.17))
        return false;
    const Colour sky_top{70, 110, 170}, sky_low{245, 170, 90}, sea_top{35, 85, 140},
        sea_low{15, 35, 75}, sun{255, 236, 160}, wood{92, 52, 28}, sail{246, 240, 222},
        sail_shade{214, 204, 180}, cross{176, 28, 32}, foam{200, 220, 235};
    if (p.y < HORIZON)
        out = mix(sky_top, sky_low, (p.y - 0.05) / (HORIZON - 0.05));
    else
        out = mix(sea_top, sea_low, (p.y - HORIZON) / (0.97 - HORIZON));
    double sun_dx = p.x - 0.5, sun_dy = p.y - HORIZON;
    // Only the half above the horizon shows. The blend runs from pure sun colour at the centre to
    // 35% sky at the rim, radius 0.2.
    if (p.y < HORIZON && sun_dx * sun_dx + sun_dy * sun_dy < 0.2 * 0.2)
        out = mix(sun, out, std::sqrt(sun_dx * sun_dx + sun_dy * sun_dy) / 0.2 * 0.35);
    // Two lines of swell across the sea.
    for (double crest : {0.82, 0.9})
        if (std::fabs(p.y - crest - 0.012 * std::sin(p.x * 40)) < 0.008)
            out = mix(out, foam, 0.6);

    // The shapes are static so they are built once, as paint runs 64 times per pixel, over four
    // million times for a 256-pixel icon.
    static const std::vector<Point> hull = {{0.17, 0.6},  {0.3, 0.63},  {0.72, 0.63},
                                            {0.84, 0.57}, {0.77, 0.74}, {0.28, 0.74}};
    static const std::vector<Point> main_sail = {{0.4, 0.2}, {0.64, 0.2}, {0.67, 0.5}, {0.37, 0.5}};
    static const std::vector<Point> fore_sail = {{0.69, 0.3}, {0.79, 0.3}, {0.8, 0.5}, {0.68, 0.5}};
    static const std::vector<Point> lateen = {{0.3, 0.22}, {0.36, 0.55}, {0.2, 0.55}};
    auto mast = [&](double x, double top) {
        // The masts run down to 0.64, slightly below the deck line, so that the hull painted later
        // hides their feet.
        return std::fabs(p.x - x) < 0.013 && p.y > top && p.y < 0.64;
    };
    if (mast(0.52, 0.12) || mast(0.74, 0.24) || mast(0.3, 0.22))
        out = wood;
    const bool on_main_sail = inside(main_sail, p);
    if (on_main_sail || inside(fore_sail, p) || inside(lateen, p)) {
        // The sails belly out: darker towards their lower edge.
        out = mix(sail, sail_shade, (p.y - 0.2) / 0.35);
        // Two bars 0.05 thick crossing at (0.52, 0.33), trimmed to 0.18 wide and 0.22 high so the
        // cross stays within the sail.
        if (on_main_sail && (std::fabs(p.x - 0.52) < 0.025 || std::fabs(p.y - 0.33) < 0.025) &&
            std::fabs(p.x - 0.52) < 0.09 && p.y > 0.24 && p.y < 0.46)
            out = cross;
    }
    if (inside(hull, p))
        out = mix(wood, Colour{60, 32, 16}, (p.y - 0.6) / 0.14);
    return true;
}

// 0xAARRGGBB pixels, each the mean of 8 x 8 samples, so edges are smooth at every size.
std::vector<uint32_t> draw_icon(int size) {
    constexpr int SAMPLES = 8;
    std::vector<uint32_t> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    // Samples sit at the centres of an 8 x 8 grid within the pixel, and dividing
                    // by size maps them to the unit square, so the drawing is the same at every
                    // size.
                    Point p{(x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size};
                    Colour c;
                    if (!paint(p, c))
                        continue;
                    r += c.r, g += c.g, b += c.b, covered += 1;
                }
            // Entirely outside the tile: fully transparent, and the mean below would divide by
            // zero.
            if (covered == 0) {
                pixels.push_back(0);
                continue;
            }
            auto channel = [&](double sum) {
                // Divides by the covered samples, not all 64, so a rim pixel keeps its full colour
                // and only alpha carries the coverage. With 32 of 64 covered, alpha is 128.
                return static_cast<uint32_t>(std::lround(sum / covered));
            };
            auto alpha = static_cast<uint32_t>(std::lround(covered * 255 / (SAMPLES * SAMPLES)));
            pixels.push_back(alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b));
        }
    return pixels;
}

bool write_png_icon(const std::string& path, int size) {
    pc::PngImage image{size, size, 4, {}, {}};
    // Reorders each pixel to red, green, blue, alpha bytes: 0x80102030 becomes 10 20 30 80.
    for (uint32_t pixel : draw_icon(size))
        image.pixels.insert(image.pixels.end(),
                            {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                             static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 24)});
    return pc::write_png(path, image);
}

bool write_header(const std::string& path, int size) {
    std::ofstream out(path);
    out << "// Drawn by assets/icon/make_icon.\n#pragma once\n\n#include <cstdint>\n\n"
        << "constexpr int VELMARO_ICON_SIZE = " << size << ";\n"
        << "constexpr uint32_t VELMARO_ICON[VELMARO_ICON_SIZE * VELMARO_ICON_SIZE] = {";
    std::vector<uint32_t> pixels = draw_icon(size);
    for (size_t i = 0; i < pixels.size(); ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "0x%08X,", pixels[i]);
        out << (i % 8 == 0 ? "\n    " : " ") << word;
    }
    out << "\n};\n";
    // Flushing first makes a failed write show in the stream state before the result is taken.
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv) {
    // Tested first, because a directory followed by two sizes also gives four arguments.
    if (argc == 4 && std::string(argv[1]) == "--header") {
        if (write_header(argv[2], std::stoi(argv[3])))
            return 0;
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_DIR SIZE... | --header FILE SIZE\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        // The size goes into the name as typed. The loop stops at the first failure, leaving the
        // icons already written in place.
        std::string path = std::string(argv[1]) + "/velmaro-" + argv[i] + ".png";
        if (!write_png_icon(path, std::stoi(argv[i]))) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
