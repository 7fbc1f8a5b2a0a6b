/*
 * Turns host keystrokes and modifier states into BIOS key codes and shift flags, keeping no state
 * between calls. A web key name is first looked up among the named keys; failing that, it must
 * decode as exactly one UTF-8 character, which then takes the plain, Ctrl or Alt route. On the web
 * path, 0 means that no key is to be pressed.
 */
#include "host_keys.h"

#include "cp437.h"
#include "keys.h"
#include "pc.h"

#include <cctype>
#include <string>

namespace pc {
namespace {

// Borrows the high byte of the plain key's code: 'a' is 0x1E61, which leaves 0x1E00.
uint16_t letter_scan(char letter) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return bios_key_for_char(lower) & 0xFF00;
}

// KeyboardEvent.key names of the keys that type no character.
struct WebKey {
    std::string_view name;
    uint16_t bios;
};
constexpr WebKey WEB_KEYS[] = {
    {"ArrowUp", KEY_UP},          {"ArrowDown", KEY_DOWN},
    {"ArrowLeft", KEY_LEFT},      {"ArrowRight", KEY_RIGHT},
    {"Home", KEY_HOME},           {"End", KEY_END},
    {"PageUp", KEY_PAGE_UP},      {"PageDown", KEY_PAGE_DOWN},
    {"Insert", KEY_INSERT},       {"Delete", KEY_DELETE},
    {"Enter", KEY_ENTER},         {"Escape", KEY_ESC},
    {"Backspace", KEY_BACKSPACE}, {"Tab", KEY_TAB},
};

uint16_t named_web_key(std::string_view name) {
    for (const WebKey& key : WEB_KEYS) {
        if (key.name == name)
            return key.bios;
    }
    // Only F plus one or two characters can still match here, so a lone "F" stays free to be typed
    // as a letter.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F')
        return 0;
    // A non-digit sets number to -1, which then sticks. "F5" gives 0x3B00 + (4 << 8) = 0x3F00,
    // while "F11" parses but is out of range.
    int number = 0;
    for (char c : name.substr(1))
        number = c >= '0' && c <= '9' && number >= 0 ? number * 10 + (c - '0') : -1;
    return number >= 1 && number <= 10 ? static_cast<uint16_t>(KEY_F1 + ((number - 1) << 8)) : 0;
}

bool ascii_letter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

uint16_t bios_key_ctrl_letter(char letter) {
    // The low five bits are equal for both cases: 'c' (0x63) and 'C' (0x43) both give 3, hence
    // 0x2E03.
    return static_cast<uint16_t>(letter_scan(letter) | (letter & 0x1F));
}

uint16_t bios_key_alt_letter(char letter) {
    return letter_scan(letter);
}

uint8_t bios_shift_flags_for(bool shift, bool ctrl, bool alt, bool caps_lock) {
    return static_cast<uint8_t>((shift ? SHIFT_FLAG_LEFT_SHIFT : 0) | (ctrl ? SHIFT_FLAG_CTRL : 0) |
                                (alt ? SHIFT_FLAG_ALT : 0) |
                                (caps_lock ? SHIFT_FLAG_CAPS_LOCK : 0));
}

uint16_t bios_key_for_unicode(char32_t code_point) {
    if (code_point < 0x80)
        return bios_key_for_char(static_cast<char>(code_point));
    return unicode_to_cp437(code_point);
}

char32_t next_code_point(const unsigned char*& s) {
    unsigned char lead = *s++;
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0)
        return 0;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so it can start the next character; a terminating
        // NUL also stops the loop here, before anything beyond it is read.
        if ((*s & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (*s++ & 0x3F);
    }
    return code;
}

uint16_t bios_key_for_web_key(std::string_view key, bool ctrl, bool alt) {
    if (uint16_t named = named_web_key(key))
        return named;
    // Anything else types one character, or is a key of its own ("Shift", "F11", "Dead").
    std::string text(key);
    // The decoder relies on a terminating NUL, which a string_view does not promise, hence the
    // copy.
    const auto* s = reinterpret_cast<const unsigned char*>(text.c_str());
    const char32_t typed = text.empty() ? 0 : next_code_point(s);
    // Leftover bytes mean a name, not a character: "Shift" decodes 'S' and stops at "hift".
    if (typed == 0 || *s != 0)
        return 0;
    if (!ctrl && !alt)
        return bios_key_for_unicode(typed);
    if (!ascii_letter(typed))
        return 0;
    const auto letter = static_cast<char>(typed);
    // Ctrl wins when both modifiers are held.
    return ctrl ? bios_key_ctrl_letter(letter) : bios_key_alt_letter(letter);
}

} // namespace pc
