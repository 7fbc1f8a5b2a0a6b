/*
 * Labels the caller's bytes as a three-channel image and leaves the encoding to the platform's PNG
 * writer.
 */
#include "assets/lib/png_write.h"

#include "platform/png_file.h"

namespace asset_io {

bool write_png_rgb(const std::string& path, int width, int height,
                   const std::vector<uint8_t>& rgb) {
    return pc::write_png(path, pc::PngImage{width, height, 3, rgb, {}});
}

} // namespace asset_io
