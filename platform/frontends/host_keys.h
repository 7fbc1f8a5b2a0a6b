// BIOS codes for host keystrokes that keys.h does not cover: Ctrl and Alt with a
// letter, typed characters beyond ASCII, and keys as a web page names them.
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

// Ctrl with a letter: ASCII 1..26 with the letter's scan code.
uint16_t bios_key_ctrl_letter(char letter);
// Alt with a letter: an extended key (ASCII 0) with the letter's scan code.
uint16_t bios_key_alt_letter(char letter);
// A typed character: ASCII as bios_key_for_char, others as code page 437 with scan code 0;
// 0 when the PC has no such character.
uint16_t bios_key_for_unicode(char32_t code_point);

// The next code point of UTF-8 text, moving past it; malformed bytes come back as 0 (one byte
// skipped at a time).
char32_t next_code_point(const unsigned char*& text);

// The BIOS shift flags (pc.h) for the host's modifier keys; Shift counts as the left one.
uint8_t bios_shift_flags_for(bool shift, bool ctrl, bool alt, bool caps_lock);

// A key as a web page names it (KeyboardEvent.key: "Enter", "ArrowUp", "F5", "a", "é"), with
// Ctrl or Alt held (AltGr counts as neither); 0 when the PC has no such key.
uint16_t bios_key_for_web_key(std::string_view key, bool ctrl, bool alt);

} // namespace pc
