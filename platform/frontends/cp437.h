// Code page 437, the PC's character set, and Unicode, for hosts that draw or type text
// themselves.
#pragma once

#include <cstdint>

namespace pc {

char32_t cp437_to_unicode(uint8_t character);
// 0 when the PC has no such character.
uint8_t unicode_to_cp437(char32_t code_point);

} // namespace pc
