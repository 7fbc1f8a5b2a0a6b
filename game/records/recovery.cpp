#include "recovery.h"

#include "files.h"

int16_t save_recovery() {
    return write_save_file(RECOVERY_FILE_NAME);
}

bool find_recovery(SavedCaptain& entry) {
    entry = read_saved_captain(RECOVERY_FILE_NAME, 0);
    entry.recovered = true;
    return entry.state != SaveFileState::MISSING;
}

int16_t load_recovery() {
    if (!load_game_file(RECOVERY_FILE_NAME)) {
        return 0;
    }
    // It was never saved: leaving it, or closing the window, asks first.
    mark_unsaved_changes();
    return 1;
}

void drop_recovery() {
    file_delete(RECOVERY_FILE_NAME);
}
