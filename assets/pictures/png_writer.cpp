/*
 * Encodes an RGB picture as a PNG file built wholly in memory. Rows of pixels, with a filter byte
 * in front, are deflated by zlib as one stream, and put_chunk() wraps the result between the
 * header and end chunks. The file is opened only after compression has succeeded.
 */
#include "assets/pictures/png_writer.h"

#include <cstdio>
#include <zlib.h>

namespace pictures {

void RgbImage::set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    // Points outside the picture are dropped, so callers may draw across its edges.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    // Most significant byte first, as PNG requires: 320 goes out as 0, 0, 1, 64.
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_u32(out, uint32_t(data.size()));
    // The checksum covers type and data but not the length, so the start is marked after the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, &out[start], uInt(out.size() - start));
    put_u32(out, uint32_t(crc));
}

} // namespace

bool write_png(const std::string& path, const RgbImage& image) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(image.height) * (image.width * 3 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // no filter
        const uint8_t* row = &image.rgb[size_t(y) * image.width * 3];
        raw.insert(raw.end(), row, row + image.width * 3);
    }
    // compressBound gives the worst case for the buffer; compress2 then puts the real length into
    // packed_size, to which the vector is cut.
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), uLong(raw.size()), 9) != Z_OK) {
        return false;
    }
    packed.resize(packed_size);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put_u32(header, uint32_t(image.width));
    put_u32(header, uint32_t(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, no filter, no interlace
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace pictures
