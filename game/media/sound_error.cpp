#include "game/media/sound_error.h"

#include <cstdio>

namespace {

char error_text[80] = "NO ERROR";

} // namespace

const char* sound_error_text() {
    return error_text;
}

void set_sound_error(const char* text) {
    std::snprintf(error_text, sizeof error_text, "%s", text);
}

int16_t sound_failure(const char* text) {
    set_sound_error(text);
    return 0;
}
