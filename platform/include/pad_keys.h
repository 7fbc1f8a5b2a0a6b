// What a program sees of a game pad: its buttons arrive as keystrokes. B and Start come as Esc
// and F1, A as Enter's character with a scan code of its own (as the keypad's Enter has one),
// and the buttons no PC key stands for as extended keys (ASCII 0) whose scan codes no PC
// keyboard sends, so that a program's key table can give them a meaning.
#pragma once

#include <cstdint>

namespace pc {

// A: ASCII 13, Enter to whoever reads only the character.
constexpr uint8_t SCAN_PAD_A = 0xCA;
// The D-pad or the left stick: one step in that direction.
constexpr uint8_t SCAN_PAD_UP = 0xC0;
constexpr uint8_t SCAN_PAD_DOWN = 0xC1;
constexpr uint8_t SCAN_PAD_LEFT = 0xC2;
constexpr uint8_t SCAN_PAD_RIGHT = 0xC3;
// X and Y alone, with the left shoulder button (L1) held, and with the left trigger (L2) held.
constexpr uint8_t SCAN_PAD_X = 0xC4;
constexpr uint8_t SCAN_PAD_Y = 0xC5;
constexpr uint8_t SCAN_PAD_L1_X = 0xC6;
constexpr uint8_t SCAN_PAD_L1_Y = 0xC7;
constexpr uint8_t SCAN_PAD_L2_X = 0xC8;
constexpr uint8_t SCAN_PAD_L2_Y = 0xC9;

} // namespace pc
