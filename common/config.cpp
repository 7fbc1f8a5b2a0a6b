#include "config.h"

#include <cstdio>
#include <cstring>

#include "files.h"

int16_t sound_enabled = 1;

namespace {

constexpr const char* CONFIG_FILE_NAME = "VELMARO.CFG";
// Where the new file is written before it replaces the old one.
constexpr const char* CONFIG_TEMPORARY_NAME = "VELMARO.NEW";
constexpr size_t SOUND_KEY_LENGTH = 7;

} // namespace

int16_t read_sound_config() {
    int16_t result = 1;
    File file;
    if (!file_open(file, CONFIG_FILE_NAME, FileMode::READ, true)) {
        return result;
    }
    // At most 79 characters at a time: a longer line arrives in pieces, each judged alone.
    char line[80];
    while (file_read_line(file, line)) {
        if (std::strncmp(line, "SOUND=0", SOUND_KEY_LENGTH) == 0) {
            result = 0;
        } else if (std::strncmp(line, "SOUND=1", SOUND_KEY_LENGTH) == 0) {
            result = 1;
        }
    }
    file_close(file);
    return result;
}

int16_t write_sound_config(int16_t sound) {
    char text[48];
    const int length = std::snprintf(text, sizeof text, "VELMARO_CONFIG=1\nSOUND=%d\n", sound);
    // A full disk must neither pass for a written file nor cost the setting already there.
    return file_replace(CONFIG_FILE_NAME, CONFIG_TEMPORARY_NAME, text, static_cast<size_t>(length),
                        "write", true)
               ? 1
               : 0;
}
