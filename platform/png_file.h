// PNG files through libpng: the window's screenshots and the asset pipeline's pictures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pc {

// width x height pixels, rows top to bottom: palette indexes into `palette` (RGB triples, at
// most 256) when it is not empty, otherwise `channels` bytes a pixel (3: RGB, 4: RGBA).
struct PngImage {
    int width = 0, height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;
};

// False when the image is malformed or the file cannot be written; the caller closes `file`.
bool write_png(std::FILE* file, const PngImage& image);
// Creates or replaces the file.
bool write_png(const std::string& path, const PngImage& image);

} // namespace pc
