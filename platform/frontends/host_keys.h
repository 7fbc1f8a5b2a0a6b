// BIOS codes for host keystrokes that keys.h does not cover: Ctrl and Alt with a
// letter, and typed characters beyond ASCII.
#pragma once

#include <cstdint>

namespace pc {

// Ctrl with a letter: ASCII 1..26 with the letter's scan code.
uint16_t bios_key_ctrl_letter(char letter);
// Alt with a letter: an extended key (ASCII 0) with the letter's scan code.
uint16_t bios_key_alt_letter(char letter);
// A typed character: ASCII as bios_key_for_char, others as code page 437 with scan code 0;
// 0 when the PC has no such character.
uint16_t bios_key_for_unicode(char32_t code_point);

} // namespace pc
