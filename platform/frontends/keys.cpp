/*
 * Maps a character byte to its BIOS key code through a fixed table of scan codes indexed by ASCII
 * value.
 */
#include "keys.h"

namespace pc {

// The character itself stays in the low byte, so characters that share a key differ only there:
// '1' gives 0x0231 and '!' gives 0x0221, both with scan code 0x02.
uint16_t bios_key_for_char(char c) {
    // Scan codes of the US layout by key position; shifted characters share their key's code.
    static const uint8_t scan[128] = {// control codes: Backspace 8, Tab 9, Enter 13, Esc 27
                                      0, 0, 0, 0, 0, 0, 0, 0, 0x0E, 0x0F, 0, 0, 0, 0x1C, 0, 0, //
                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0,
                                      0, //
                                         // space ! " # $ % & ' ( ) * + , - . /
                                      0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B,
                                      0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
                                      // 0..9 : ; < = > ?
                                      0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                      0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
                                      // @ A..O
                                      0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
                                      // P..Z [ \ ] ^ _
                                      0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15,
                                      0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
                                      // ` a..o
                                      0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
                                      // p..z { | } ~ DEL
                                      0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15,
                                      0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0x0E};
    // Where plain char is signed, bytes from 0x80 up are negative; unconverted, they would pass
    // the range test below and index before the table.
    const auto code = static_cast<unsigned char>(c);
    // The table covers ASCII only. Higher bytes come back unchanged with scan code 0, so 0x82
    // gives 0x0082.
    if (code >= 128)
        return code;
    // The operands are promoted to int before the shift, so the scan code is not lost from its
    // 8-bit type. Tab gives 0x0F << 8 | 9 = 0x0F09.
    return static_cast<uint16_t>(scan[code] << 8 | code);
}

} // namespace pc
