#include "host_keys.h"

#include "cp437.h"
#include "keys.h"

#include <cctype>

namespace pc {
namespace {

uint16_t letter_scan(char letter) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return bios_key_for_char(lower) & 0xFF00;
}

} // namespace

uint16_t bios_key_ctrl_letter(char letter) {
    return static_cast<uint16_t>(letter_scan(letter) | (letter & 0x1F));
}

uint16_t bios_key_alt_letter(char letter) {
    return letter_scan(letter);
}

uint16_t bios_key_for_unicode(char32_t code_point) {
    if (code_point < 0x80)
        return bios_key_for_char(static_cast<char>(code_point));
    return unicode_to_cp437(code_point);
}

} // namespace pc
