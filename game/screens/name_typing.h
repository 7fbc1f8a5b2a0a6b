// Typing a captain's name, shared by the load screen and the new-voyage form.
#pragma once

#include <cstdint>

// Longest name the screens accept.
constexpr int16_t NAME_MAX_CHARS = 16;

// Adds a typed character to the name (a buffer of NAME_MAX_CHARS + 1): only while it is
// shorter than NAME_MAX_CHARS; a..z become A..Z; only A..Z, 0..9, space, "-" and "." are taken.
void type_name_char(char* name, uint8_t code);
// Removes the last character, if any.
void erase_name_char(char* name);
// The name as it shows while typed: followed by the cursor "_" while typing is on and there is
// room for another character.
void name_with_cursor(char (&shown)[NAME_MAX_CHARS + 2], const char* name, bool typing);
