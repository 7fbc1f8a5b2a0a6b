/*
 * Turns a square, multi-frame palette sprite into a flat run of bytes and reads such a file back.
 * Both directions share one layout: a 16-byte header, 768 palette bytes, then one byte per pixel
 * for all frames. The limits on size and frame count are enforced when reading, so a change to the
 * header has to be made on both sides.
 */
#include "dspr_file.h"

#include <fstream>
#include <iterator>

namespace sprites {

namespace {
constexpr int HEADER_SIZE = 16;
constexpr int PALETTE_SIZE = 768;
} // namespace

std::vector<uint8_t> encode_sprite(const SpriteFile& sprite) {
    std::vector<uint8_t> out = {'D',
                                'S',
                                'P',
                                'R',
                                1,
                                uint8_t(sprite.size),
                                uint8_t(sprite.size),
                                uint8_t(sprite.frame_count),
                                uint8_t(sprite.transparent)};
    // Nine bytes are set so far; the zero padding puts the palette at its fixed offset.
    out.resize(HEADER_SIZE, 0);
    out.insert(out.end(), sprite.palette.begin(), sprite.palette.end());
    out.insert(out.end(), sprite.pixels.begin(), sprite.pixels.end());
    return out;
}

bool read_sprite(const std::string& path, SpriteFile& sprite, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // The length test comes first, so the header bytes can be read without running past the end.
    if (bytes.size() < HEADER_SIZE + PALETTE_SIZE ||
        std::string(bytes.begin(), bytes.begin() + 4) != "DSPR" || bytes[4] != 1) {
        error = "bad header";
        return false;
    }
    // The fields are filled before they are checked, so sprite is meaningful only when the result
    // is true.
    sprite.size = bytes[5];
    sprite.frame_count = bytes[7];
    sprite.transparent = bytes[8];
    if (bytes[5] != bytes[6] || (sprite.size != 16 && sprite.size != 32) ||
        sprite.frame_count < 1 || sprite.frame_count > 8) {
        error = "bad size or frame count";
        return false;
    }
    const size_t pixel_count =
        size_t(sprite.size) * size_t(sprite.size) * size_t(sprite.frame_count);
    // At most 32 * 32 * 8 = 8192 pixels are needed; extra bytes after them are ignored.
    if (bytes.size() < HEADER_SIZE + PALETTE_SIZE + pixel_count) {
        error = "pixels too short";
        return false;
    }
    std::copy(bytes.begin() + HEADER_SIZE, bytes.begin() + HEADER_SIZE + PALETTE_SIZE,
              sprite.palette.begin());
    sprite.pixels.assign(bytes.begin() + HEADER_SIZE + PALETTE_SIZE,
                         bytes.begin() + long(HEADER_SIZE + PALETTE_SIZE + pixel_count));
    return true;
}

} // namespace sprites
