// BIOS key codes as the keyboard buffer holds them: scan code in the high byte, ASCII in the low
// byte (0 for extended keys). Frontends translate host keys into these.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint16_t KEY_ENTER = 0x1C0D;
constexpr uint16_t KEY_ESC = 0x011B;
constexpr uint16_t KEY_BACKSPACE = 0x0E08;
constexpr uint16_t KEY_TAB = 0x0F09;
constexpr uint16_t KEY_SPACE = 0x3920;
constexpr uint16_t KEY_UP = 0x4800;
constexpr uint16_t KEY_DOWN = 0x5000;
constexpr uint16_t KEY_LEFT = 0x4B00;
constexpr uint16_t KEY_RIGHT = 0x4D00;
constexpr uint16_t KEY_HOME = 0x4700;
constexpr uint16_t KEY_END = 0x4F00;
constexpr uint16_t KEY_PAGE_UP = 0x4900;
constexpr uint16_t KEY_PAGE_DOWN = 0x5100;
constexpr uint16_t KEY_INSERT = 0x5200;
constexpr uint16_t KEY_DELETE = 0x5300;
constexpr uint16_t KEY_F1 = 0x3B00; // F1..F10 follow as 0x3C00 .. 0x4400
constexpr uint16_t KEY_F2 = 0x3C00;

// The BIOS code of a typed character on a US keyboard: "a" is 0x1E61, "A" 0x1E41, Enter 0x1C0D.
// Characters without a key (above 126, other control codes) get scan code 0.
uint16_t bios_key_for_char(char c);

} // namespace pc
