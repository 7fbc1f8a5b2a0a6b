/*
 * Holds a picture as rows of three-byte pixels, top row first, and hands that array to
 * write_png_rgb. Clipping happens in put alone: fill_rect draws through it and blit_scaled through
 * fill_rect, so shapes may hang over any edge.
 */
#include "canvas.h"

#include "png_write.h"

namespace asset_io {

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), rgb_(size_t(width) * size_t(height) * 3) {
    fill_rect(0, 0, width, height, fill);
}

void Canvas::put(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // In a canvas 10 wide, pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
    const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 3;
    rgb_[i] = colour.r;
    rgb_[i + 1] = colour.g;
    rgb_[i + 2] = colour.b;
}

Rgb Canvas::get(int x, int y) const {
    // Reading outside the canvas gives black instead of failing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0};
    const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

void Canvas::fill_rect(int x, int y, int w, int h, Rgb colour) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            put(xx, yy, colour);
}

void Canvas::blit_scaled(const Canvas& source, int x, int y, int scale) {
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx)
            fill_rect(x + sx * scale, y + sy * scale, scale, scale, source.get(sx, sy));
}

bool Canvas::save_png(const std::string& path) const {
    return write_png_rgb(path, width_, height_, rgb_);
}

} // namespace asset_io
