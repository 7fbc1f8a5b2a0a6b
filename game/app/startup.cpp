#include "startup.h"

#include <cstdint>

#include "at_exit.h"
#include "clock.h"
#include "config.h"
#include "cursor.h"
#include "digital.h"
#include "display.h"
#include "files.h"
#include "font.h"
#include "front_end.h"
#include "mouse_calls.h"
#include "music.h"
#include "new_voyage.h"
#include "recovery.h"
#include "services.h"
#include "unsaved_voyage.h"

namespace {

// Made and removed at start to learn whether saves can be written: a name no save, temporary
// save or configuration file can have.
constexpr const char* PROBE_FILE_NAME = "VELMARO.$$$";

// The host going away ends the game at once: a voyage with unsaved changes is kept for the
// load screen to offer at the next start.
void keep_unsaved_voyage() {
    if (host_terminating() && voyage_unsaved()) {
        save_recovery();
    }
}

} // namespace

bool sound_off_this_run = false;

void start_facilities() {
    set_break_handler(keep_unsaved_voyage);
    music_start();
    digital_start();
    load_game_font();
    cursor_load();
    reset_new_voyage_form();
}

void start_up() {
    sound_enabled = sound_off_this_run ? 0 : read_sound_config();
    saves_will_fail = !directory_writable(PROBE_FILE_NAME);
    set_video_mode(VIDEO_MODE_GRAPHICS);
    seed_random(static_cast<uint16_t>(bios_ticks() & 0xFFFF));
    start_facilities();
    // Before the intro, which a click ends.
    find_mouse();
    run_intro_picture();
    run_title_screen();
}

void shut_down() {
    run_at_exit(false);
}

int velmaro_main() {
    start_up();
    run_main_menu();
    shut_down();
    return 0;
}
