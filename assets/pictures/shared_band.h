// The sixteen colours that every picture palette holds at the same indexes, so that sprites
// drawn over any port picture without their own palette look the same everywhere.
#pragma once

#include <array>
#include <cstdint>

namespace pictures {

struct Rgb6 {
    uint8_t r, g, b;
};

constexpr int SHARED_BAND_FIRST = 224;
constexpr int SHARED_BAND_COUNT = 16;

constexpr std::array<Rgb6, SHARED_BAND_COUNT> SHARED_BAND = {{
    {5, 3, 2},    // 224 outline
    {13, 7, 3},   // 225 dark wood
    {21, 12, 5},  // 226 wood
    {30, 18, 8},  // 227 light wood
    {40, 28, 14}, // 228 pale wood, rope
    {34, 31, 24}, // 229 sail shadow
    {46, 43, 34}, // 230 sail
    {56, 54, 46}, // 231 sail light
    {63, 63, 60}, // 232 white
    {14, 14, 16}, // 233 dark iron grey
    {28, 28, 30}, // 234 grey
    {46, 8, 6},   // 235 red
    {26, 4, 4},   // 236 dark red
    {56, 44, 12}, // 237 gold
    {10, 18, 42}, // 238 blue
    {6, 12, 22},  // 239 dark water
}};

// The band's colours by name, for the painters.
constexpr uint8_t OUTLINE = 224, DARK_WOOD = 225, WOOD = 226, LIGHT_WOOD = 227, PALE = 228;
constexpr uint8_t SAIL_SHADOW = 229, SAIL = 230, SAIL_LIGHT = 231, WHITE = 232, RED = 235;
constexpr uint8_t GOLD = 237;

} // namespace pictures
