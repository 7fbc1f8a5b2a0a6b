// The saved games in the current directory, as the load screen offers them.
#pragma once

#include <cstdint>
#include <vector>

#include "save.h"

struct SavedCaptain {
    char file_name[SAVE_FILE_NAME_SIZE];
    SaveFileState state; // DAMAGED: the file would not load
    SaveSummary summary; // all zero unless READABLE
    bool recovered;      // the voyage kept when the game was ended from outside
    uint32_t written;    // last written: the DOS date << 16 | the DOS time
};

// Every save (*.SAV), newest first by the time each was last written (the same time by name),
// each with what it holds.
std::vector<SavedCaptain> list_saved_captains();
// The entry of one file, read for what it holds.
SavedCaptain read_saved_captain(const char* file_name, uint32_t written);
