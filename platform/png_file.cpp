/*
 * Checks the picture's sizes, then hands it to libpng's simplified writer, colour-mapped when
 * there is a palette and as RGB or RGBA otherwise. The path form opens the file and goes through
 * the stream form.
 */
#include "platform/png_file.h"

#include <png.h>

namespace pc {

bool write_png(std::FILE* file, const PngImage& image) {
    bool indexed = !image.palette.empty();
    int channels = indexed ? 1 : image.channels;
    if (image.width <= 0 || image.height <= 0 || (channels != 1 && channels != 3 && channels != 4))
        return false;
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * channels ||
        image.palette.size() % 3 != 0 || image.palette.size() > 256 * 3)
        return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = indexed         ? PNG_FORMAT_RGB_COLORMAP
                 : channels == 4 ? PNG_FORMAT_RGBA
                                 : PNG_FORMAT_RGB;
    png.colormap_entries = static_cast<png_uint_32>(image.palette.size() / 3);
    bool written = png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0,
                                            indexed ? image.palette.data() : nullptr) != 0;
    png_image_free(&png);
    // Flushing makes a full disk show here, even though the stream stays open for the caller.
    return written && std::fflush(file) == 0;
}

bool write_png(const std::string& path, const PngImage& image) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = write_png(file, image);
    // The file is closed first, so that a failed write does not leak it.
    return std::fclose(file) == 0 && written;
}

} // namespace pc
