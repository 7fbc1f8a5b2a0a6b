#include "game/records/save_list.h"

#include <cstring>

#include "platform/pc.h"

int16_t list_saved_captains(SavedCaptain* saves, int16_t max) {
    // The newest max files in order, those of the same time in the search's name order.
    int16_t count = 0;
    pc::DosFindData found{};
    for (uint16_t error = pc::dos_find_first("*.SAV", 0, found); error == pc::DOS_OK;
         error = pc::dos_find_next(found)) {
        const uint32_t written = static_cast<uint32_t>(found.date) << 16 | found.time;
        int16_t at = count;
        while (at > 0 && saves[at - 1].written < written) {
            --at;
        }
        if (at >= max) {
            continue;
        }
        const int16_t kept = count < max ? count : static_cast<int16_t>(max - 1);
        std::memmove(&saves[at + 1], &saves[at], static_cast<size_t>(kept - at) * sizeof *saves);
        saves[at] = SavedCaptain{};
        std::memcpy(saves[at].file_name, found.name, sizeof saves[at].file_name - 1);
        saves[at].written = written;
        count = static_cast<int16_t>(kept + 1);
    }
    for (int16_t i = 0; i < count; ++i) {
        saves[i].damaged =
            read_save_captain(saves[i].file_name, saves[i].captain_name) != SaveFileState::READABLE;
    }
    return count;
}
