#pragma once
// An RGB drawing surface for preview pictures, saved as PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace asset_io {

struct Rgb {
    uint8_t r, g, b;
};

// A 6-bit palette component pair scaled to 8 bits.
constexpr Rgb rgb_from6(int r, int g, int b) {
    return {uint8_t(r * 255 / 63), uint8_t(g * 255 / 63), uint8_t(b * 255 / 63)};
}

class Canvas {
  public:
    Canvas(int width, int height, Rgb fill);
    int width() const { return width_; }
    int height() const { return height_; }
    void put(int x, int y, Rgb colour); // clipped
    Rgb get(int x, int y) const;
    void fill_rect(int x, int y, int w, int h, Rgb colour);
    // Copies another canvas in, every pixel enlarged to scale x scale.
    void blit_scaled(const Canvas& source, int x, int y, int scale);
    bool save_png(const std::string& path) const;

  private:
    int width_, height_;
    std::vector<uint8_t> rgb_;
};

} // namespace asset_io
