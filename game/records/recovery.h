// The voyage kept when the host ends the game from outside (a termination signal: the desktop
// is going away) while it holds unsaved changes: one file beside the saves, which the load
// screen offers once and then removes.
#pragma once

#include <cstdint>

#include "save_list.h"

// Not a *.SAV name, so no captain's save can be this file.
constexpr char RECOVERY_FILE_NAME[SAVE_FILE_NAME_SIZE] = "VELMARO.REC";

// Writes game_state to the recovery file; 1 on success.
int16_t save_recovery();
// The kept voyage as the load screen lists it; false when there is none.
bool find_recovery(SavedCaptain& entry);
// Loads the kept voyage into game_state, all of it unsaved work; 1 on success.
int16_t load_recovery();
void drop_recovery();
