#pragma once
// The interface colours the game's colour presets put into the palette (6-bit components), for
// previews that show assets as the game's screens do.

#include <array>
#include <cstdint>

namespace asset_io {

struct PresetColour {
    int index;
    uint8_t r, g, b;
};

// Scene preset (port, cabin and map screens): 248, then 250..255.
constexpr std::array<PresetColour, 7> SCENE_PRESET = {{{248, 3, 5, 13},
                                                       {250, 16, 9, 3},
                                                       {251, 45, 33, 18},
                                                       {252, 58, 43, 10},
                                                       {253, 63, 60, 48},
                                                       {254, 0, 0, 0},
                                                       {255, 28, 16, 6}}};

// The book preset differs from the scene preset only in the gold of entry 252.
constexpr PresetColour BOOK_GOLD = {252, 50, 32, 8};

constexpr int UI_INK = 248;
constexpr int UI_PANEL = 250;
constexpr int UI_TEXT = 251;
constexpr int UI_GOLD = 252;
constexpr int UI_BRIGHT = 253;
constexpr int UI_SHADOW = 254;
constexpr int UI_HOVER = 255;

} // namespace asset_io
