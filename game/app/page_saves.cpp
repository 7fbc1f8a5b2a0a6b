// For the browser page: a file the player uploads is read by the game's own save reader before
// the page stores it, and the page lists each stored captain as the load would find it.
#include "save.h"
#include "world.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

namespace {

const char* verdict_word(SaveImageVerdict verdict) {
    switch (verdict) {
    case SaveImageVerdict::NOT_A_SAVE:
        return "not-a-save";
    case SaveImageVerdict::NEWER_VERSION:
        return "newer";
    case SaveImageVerdict::DAMAGED:
        return "damaged";
    case SaveImageVerdict::READABLE:
        break;
    }
    return "readable";
}

// The page shows the name as text: what is not printable ASCII (the PC's own letters, junk)
// shows as "?", and a tab never splits the answer.
std::string printable(const char* text) {
    std::string out;
    for (const char* c = text; *c != 0; ++c) {
        out += *c >= 0x20 && *c < 0x7F ? *c : '?';
    }
    return out;
}

std::string g_answer;

} // namespace

extern "C" {

// The save file of `size` bytes at `bytes`, as one line of tab-separated fields: the verdict
// (readable, not-a-save, newer, damaged), then for a readable one the captain's name, the port,
// the date (day first), the ducats and the file name the game saves that captain under.
EMSCRIPTEN_KEEPALIVE const char* velmaro_read_save(const uint8_t* bytes, int size) {
    SaveSummary s;
    const SaveImageVerdict verdict =
        summarize_save_image(bytes, size > 0 ? static_cast<size_t>(size) : 0, s);
    g_answer = verdict_word(verdict);
    if (verdict == SaveImageVerdict::READABLE) {
        char file_name[SAVE_FILE_NAME_SIZE];
        save_file_name(s.captain_name, file_name);
        char fields[96];
        std::snprintf(fields, sizeof fields, "\t%s\t%02d.%02d.%d\t%d\t%s", port_name(s.port), s.day,
                      s.month, s.year, s.ducats, file_name);
        g_answer += "\t" + printable(s.captain_name) + fields;
    }
    return g_answer.c_str();
}

} // extern "C"
