// The interface colours: the palette entries the screens draw their panels, texts and frames in,
// and what the game's colour presets put there (6-bit components). The game and the previews of
// its asset pipeline both take them from here.
#pragma once

#include <cstdint>

constexpr uint8_t UI_INK = 248;
constexpr uint8_t UI_PANEL = 250;
constexpr uint8_t UI_TEXT = 251;
constexpr uint8_t UI_GOLD = 252;
constexpr uint8_t UI_BRIGHT = 253;
constexpr uint8_t UI_SHADOW = 254;
constexpr uint8_t UI_HOVER = 255;

struct InterfaceColour {
    uint8_t index;
    uint8_t red, green, blue;
};

// The scene preset (port, cabin and sea map screens) in the order it is set. The menu preset
// leaves UI_INK to the picture; the book preset (the new-voyage form) has its own gold.
inline constexpr InterfaceColour SCENE_COLOURS[] = {
    {UI_INK, 3, 5, 13},      {UI_PANEL, 16, 9, 3}, {UI_TEXT, 45, 33, 18}, {UI_GOLD, 58, 43, 10},
    {UI_BRIGHT, 63, 60, 48}, {UI_SHADOW, 0, 0, 0}, {UI_HOVER, 28, 16, 6},
};
inline constexpr InterfaceColour BOOK_GOLD = {UI_GOLD, 50, 32, 8};

// A preset's colours in the order the game sets them: the menu's (ink false) leaves UI_INK to the
// picture, the book's (book_gold true) has its own gold.
template <typename SetColour>
constexpr void for_each_preset_colour(bool ink, bool book_gold, SetColour set_colour) {
    for (const InterfaceColour& scene : SCENE_COLOURS) {
        if (scene.index == UI_INK && !ink) {
            continue;
        }
        set_colour(scene.index == UI_GOLD && book_gold ? BOOK_GOLD : scene);
    }
}
