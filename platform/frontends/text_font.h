// The 8 x 16 font the window uses to draw the 80 x 25 text screen, indexed by code page 437
// character. Bit 7 of each row byte is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

using Glyph = std::array<uint8_t, 16>;

const Glyph& text_glyph(uint8_t character);

} // namespace pc
