#include "common/config.h"

#include <cstdio>
#include <cstring>

int16_t sound_enabled = 1;

namespace {

constexpr const char* CONFIG_FILE_NAME = "VELMARO.CFG";
constexpr int LINE_BUFFER_SIZE = 80;
constexpr size_t SOUND_KEY_LENGTH = 7;

// All file access of this module goes through these few calls, so the platform's file
// services can take them over in one place.
std::FILE* open_config_file(const char* mode) {
    return std::fopen(CONFIG_FILE_NAME, mode);
}

// Reads at most 79 characters of a line; a longer line arrives in pieces.
bool read_text_line(std::FILE* file, char (&line)[LINE_BUFFER_SIZE]) {
    return std::fgets(line, LINE_BUFFER_SIZE, file) != nullptr;
}

// Text files end their lines the DOS way, carriage return and line feed.
bool write_text_line(std::FILE* file, const char* text) {
    return std::fputs(text, file) >= 0 && std::fputs("\r\n", file) >= 0;
}

bool close_config_file(std::FILE* file) {
    return std::fclose(file) == 0;
}

} // namespace

int16_t read_sound_config() {
    int16_t result = 1;
    std::FILE* file = open_config_file("rb");
    if (file == nullptr) {
        return result;
    }
    char line[LINE_BUFFER_SIZE];
    while (read_text_line(file, line)) {
        if (std::strncmp(line, "SOUND=0", SOUND_KEY_LENGTH) == 0) {
            result = 0;
        } else if (std::strncmp(line, "SOUND=1", SOUND_KEY_LENGTH) == 0) {
            result = 1;
        }
    }
    close_config_file(file);
    return result;
}

int16_t write_sound_config(int16_t sound) {
    std::FILE* file = open_config_file("wb");
    if (file == nullptr) {
        return 0;
    }
    char sound_line[16];
    std::snprintf(sound_line, sizeof sound_line, "SOUND=%d", sound);
    // A full disk must not pass for a written file.
    const bool written =
        write_text_line(file, "VELMARO_CONFIG=1") && write_text_line(file, sound_line);
    const bool closed = close_config_file(file);
    return written && closed ? 1 : 0;
}
