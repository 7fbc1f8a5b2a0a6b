#include "save_list.h"

#include <cstring>

#include "files.h"

int16_t list_saved_captains(SavedCaptain* saves, int16_t max) {
    // The newest max files in order, those of the same time in the search's name order.
    int16_t count = 0;
    list_files("*.SAV", [&](const char* name, uint32_t written) {
        int16_t at = count;
        while (at > 0 && saves[at - 1].written < written) {
            --at;
        }
        if (at >= max) {
            return;
        }
        const int16_t kept = count < max ? count : static_cast<int16_t>(max - 1);
        std::memmove(&saves[at + 1], &saves[at], static_cast<size_t>(kept - at) * sizeof *saves);
        saves[at] = SavedCaptain{};
        std::memcpy(saves[at].file_name, name, sizeof saves[at].file_name - 1);
        saves[at].written = written;
        count = static_cast<int16_t>(kept + 1);
    });
    for (int16_t i = 0; i < count; ++i) {
        saves[i].damaged =
            read_save_captain(saves[i].file_name, saves[i].captain_name) != SaveFileState::READABLE;
    }
    return count;
}
