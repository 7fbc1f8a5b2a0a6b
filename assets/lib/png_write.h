#pragma once
// PNG writer for the asset previews: 8-bit RGB.

#include <cstdint>
#include <string>
#include <vector>

namespace asset_io {

// rgb holds width * height pixels of 3 bytes each, rows top to bottom. Returns false when the
// file cannot be written.
bool write_png_rgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

} // namespace asset_io
