/*
 * Free functions forward to a single file-local ErrorText, so all callers share one text.
 */
#include "sound_error.h"

#include "error_text.h"

namespace {

ErrorText sound_error;

} // namespace

const char* sound_error_text() {
    return sound_error.text;
}

void set_sound_error(const char* text) {
    sound_error.set(text);
}

int16_t sound_failure(const char* text) {
    return sound_error.fail(text);
}
