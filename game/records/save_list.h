// The saved games in the current directory, as the load screen offers them.
#pragma once

#include <cstdint>

#include "game/records/save.h"
#include "game/state/game_state.h"

struct SavedCaptain {
    char file_name[SAVE_FILE_NAME_SIZE];
    char captain_name[CAPTAIN_NAME_SIZE]; // empty when the file is damaged
    bool damaged;                         // the file would not load
    uint32_t written;                     // last written: the DOS date << 16 | the DOS time
};

// The newest saves (*.SAV, by the time each was last written; the same time by name), at
// most max of them, into saves; answers how many.
int16_t list_saved_captains(SavedCaptain* saves, int16_t max);
