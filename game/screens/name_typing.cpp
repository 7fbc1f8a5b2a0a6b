/*
 * Edits a captain's name in place, one character at a time, and builds the text shown while it is
 * typed.
 */
#include "name_typing.h"

#include <cstdio>
#include <cstring>

void type_name_char(char* name, uint8_t code) {
    const size_t length = std::strlen(name);
    // Checked first, so the new character and its terminator, at most at index 16, stay inside the
    // buffer.
    if (length >= static_cast<size_t>(NAME_MAX_CHARS)) {
        return;
    }
    if (code >= 'a' && code <= 'z') {
        code = static_cast<uint8_t>(code - 'a' + 'A');
    }
    const bool accepted = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
                          code == ' ' || code == '-' || code == '.';
    if (!accepted) {
        return;
    }
    name[length] = static_cast<char>(code);
    name[length + 1] = '\0';
}

void erase_name_char(char* name) {
    const size_t length = std::strlen(name);
    if (length > 0) {
        name[length - 1] = '\0';
    }
}

void name_with_cursor(char (&shown)[NAME_MAX_CHARS + 2], const char* name, bool typing) {
    // A full name of 16 characters shows no cursor.
    const bool cursor = typing && std::strlen(name) < NAME_MAX_CHARS;
    std::snprintf(shown, sizeof shown, "%s%s", name, cursor ? "_" : "");
}
