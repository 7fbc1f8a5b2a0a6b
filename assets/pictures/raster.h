// A small raster library for drawing the game's 320 x 200 pictures in 256 colours: a palette
// built from colour ramps, ordered dithering, noise, and filled shapes whose every pixel is
// coloured by a shader.
#pragma once

#include "shared_band.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pictures {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 200;
constexpr int PICTURE_BYTES = WIDTH * HEIGHT;
constexpr int PALETTE_BYTES = 768;

// Indexes a picture may fill with its own ramps; the shared band follows them.
constexpr int PICTURE_COLOURS = SHARED_BAND_FIRST;

struct Rgb {
    double r, g, b; // 0..255
};

Rgb hex(uint32_t rrggbb);
Rgb mix(Rgb a, Rgb b, double t);

// Ordered-dither threshold in 0..1 (exclusive) for a pixel, from an 8 x 8 Bayer matrix.
double bayer(int x, int y);

// A run of palette entries holding a smooth ramp between colour stops.
struct Ramp {
    int first = 0;
    int count = 1;
    // Nearest entry for t in 0..1 (clamped).
    uint8_t at(double t) const;
    // Entry for t, dithered between its two neighbours with the ordered pattern.
    uint8_t dither(double t, int x, int y) const;
};

class Palette {
  public:
    Palette();
    // Allocates count entries after the previous ramp, interpolating evenly through the stops.
    Ramp ramp(int count, std::initializer_list<Rgb> stops);
    void set(int index, Rgb colour);
    Rgb colour(int index) const { return entries_[index]; }
    // The picture index (0..239) whose colour is nearest to c.
    uint8_t nearest(Rgb c) const;
    int used() const { return next_; }
    // 768 bytes of 6-bit components.
    std::array<uint8_t, PALETTE_BYTES> bytes() const;

  private:
    std::array<Rgb, 256> entries_;
    int next_ = 0;
};

using Shader = std::function<uint8_t(int x, int y)>;

struct Point {
    double x, y;
};

class Canvas {
  public:
    Canvas();
    uint8_t get(int x, int y) const; // clamps to the picture
    void plot(int x, int y, uint8_t c);
    void fill(const Shader& shader);
    // Inclusive rectangle.
    void fill_rect(int x0, int y0, int x1, int y1, const Shader& shader);
    void fill_polygon(const std::vector<Point>& points, const Shader& shader);
    void fill_ellipse(double cx, double cy, double rx, double ry, const Shader& shader);
    void line(double x0, double y0, double x1, double y1, uint8_t c);
    // Each column x from x0 to x1 filled from top(x) down to bottom (inclusive).
    void fill_below(int x0, int x1, const std::function<double(int)>& top, int bottom,
                    const Shader& shader);
    const std::array<uint8_t, PICTURE_BYTES>& pixels() const { return pixels_; }

  private:
    std::array<uint8_t, PICTURE_BYTES> pixels_;
};

// Shader of one fixed colour.
Shader solid(uint8_t c);

// Smooth value noise in 0..1 and its fractal sum, repeatable for a seed.
double noise(double x, double y, uint32_t seed);
double fbm(double x, double y, int octaves, uint32_t seed);
// A repeatable hash of integers into 0..1.
double hash01(int x, int y, uint32_t seed);

// A 5 x 7 capital pixel font for titles drawn into pictures: whether the glyph of c has its
// pixel at column 0..4, row 0..6 set (false for characters it lacks).
bool glyph_bit(char c, int col, int row);
int text_width(std::string_view text, int scale);
void draw_text(Canvas& canvas, int x, int y, std::string_view text, int scale,
               const Shader& shader);

} // namespace pictures
