// Writes 8-bit RGB images as PNG files for the picture preview.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // width * height * 3 bytes, rows top first

    RgbImage(int w, int h) : width(w), height(h), rgb(size_t(w) * h * 3, 0) {}
    void set(int x, int y, uint8_t r, uint8_t g, uint8_t b);
};

// Answers false when the file cannot be written.
bool write_png(const std::string& path, const RgbImage& image);

} // namespace pictures
