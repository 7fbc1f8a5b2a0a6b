#include "game/state/fatal_error.h"

#include "common/services.h"
#include "game/media/display.h"
#include "game/media/music.h"
#include "game/media/sprite.h"
#include "game/screens/shipyard.h"

namespace {

// The error has been reported: however the wait for a key ends, it ends as a failure.
void end_as_failure() {
    exit_program(1);
}

} // namespace

void fatal_error(const char* title, const char* detail) {
    set_break_handler(end_as_failure);
    // Only what the flags show as held is released: this may run at any point of start-up.
    if (cursor_loaded) {
        cursor_free();
    }
    release_ship_sprite();
    if (music_ready) {
        song_stop();
        music_shutdown();
        music_ready = 0;
    }
    set_video_mode(VIDEO_MODE_TEXT);
    write_stdout("\nVELMARO - ERROR\n");
    write_stdout("-----------------------------\n");
    write_stdout(title);
    write_stdout(":\n");
    write_stdout(detail);
    write_stdout("\n\n");
    write_stdout("Press any key...\n");
    read_key();
    exit_program(1);
}
