#pragma once
// The game's sprite file: a 16-byte header, a 768-byte palette and the frames' pixels.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sprites {

struct SpriteFile {
    int size = 0; // width and height, 16 or 32
    int frame_count = 0;
    int transparent = 0;
    std::array<uint8_t, 768> palette{}; // 6-bit red, green, blue per entry
    std::vector<uint8_t> pixels;        // frame after frame, rows top to bottom
};

std::vector<uint8_t> encode_sprite(const SpriteFile& sprite);

// Reads and checks a sprite file; on failure answers false with a reason in error.
bool read_sprite(const std::string& path, SpriteFile& sprite, std::string& error);

} // namespace sprites
