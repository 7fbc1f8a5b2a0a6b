// Small asset files built in the test's scratch directory, and a clean media state per test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "font.h"
#include "media_flags.h"
#include "media_machine.h"
#include "scratch_dir.h"
#include "sprite.h"

namespace media_test {

using Bytes = std::vector<uint8_t>;

inline std::string as_string(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A DFT1 font whose glyph for code c has row r equal to (c + r) & 0xFF, except 'A', whose rows
// are all 0x81 (first and last column ink). Version, first char, count, width and height as given.
inline Bytes font_file(uint8_t version = 1, uint8_t first = 32, uint8_t count = 96,
                       uint8_t width = 8, uint8_t height = 8) {
    Bytes bytes = {'D', 'F', 'T', '1', version, first, count, width, height};
    for (int g = 0; g < 96; ++g) {
        for (int r = 0; r < 8; ++r) {
            const int code = 32 + g;
            bytes.push_back(code == 'A' ? 0x81 : static_cast<uint8_t>(code + r));
        }
    }
    return bytes;
}

// A DSPR sprite: pixels[f * size * size + y * size + x]; the palette entry i is (i & 63) in all
// three components, or with eight_bit, 4 x that plus 3 in red.
inline Bytes sprite_file(uint8_t size, uint8_t frames, uint8_t transparent, const Bytes& pixels,
                         bool eight_bit = false) {
    Bytes bytes = {'D', 'S', 'P', 'R', 1, size, size, frames, transparent, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 256; ++i) {
        const uint8_t v = static_cast<uint8_t>(i & 63);
        bytes.push_back(eight_bit ? static_cast<uint8_t>(4 * v + 3) : v);
        bytes.push_back(eight_bit ? static_cast<uint8_t>(4 * v) : v);
        bytes.push_back(eight_bit ? static_cast<uint8_t>(4 * v) : v);
    }
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// A 16 x 16 cursor: transparent 0, colours 5, 9 and 7 in that order of first appearance.
inline Bytes three_colour_cursor() {
    Bytes pixels(256, 0);
    pixels[0] = 5;
    pixels[1] = 9;
    pixels[16] = 5;
    pixels[17] = 7;
    pixels[255] = 9;
    return sprite_file(16, 1, 0, pixels);
}

// Fresh machine and every media flag as at program start.
inline void reset_media_state() {
    reset_machine();
    reset_media_flags();
}

class MediaTest : public ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        reset_media_state();
    }
    // Runs game code on the machine, expecting it to return normally.
    static void on_machine(std::function<void()> body) { EXPECT_EQ(run_code(std::move(body)), 0); }
    static void write_bytes(const std::string& name, const Bytes& bytes) {
        write_file(name, as_string(bytes));
    }
};

inline std::string fatal_text(const std::string& title, const std::string& detail) {
    return "\nVELMARO - ERROR\n-----------------------------\n" + title + ":\n" + detail +
           "\n\nPress any key...\n";
}

} // namespace media_test
