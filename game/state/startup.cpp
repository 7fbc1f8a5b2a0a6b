/*
 * Carries the program from text mode through the intro and the main menu back to text mode.
 * velmaro_main calls the three stages in turn, and the menu runs only after the splash picture has
 * been left with Enter.
 */
#include "game/state/startup.h"

#include <cstdint>

#include "common/config.h"
#include "common/services.h"
#include "game/media/digital.h"
#include "game/media/display.h"
#include "game/media/font.h"
#include "game/media/music.h"
#include "game/media/sprite.h"
#include "game/screens/front_end.h"
#include "game/screens/shipyard.h"
#include "game/screens/toolkit_keys.h"
#include "game/state/clock.h"
#include "game/state/new_voyage.h"

namespace {

constexpr uint32_t INTRO_PICTURE_MS = 10000;
constexpr int KEY_ENTER = 13;

// The title picture stays until Enter; every other key, extended ones included, is swallowed.
void wait_for_enter_with_intro_song() {
    // Without this, an Enter typed before the splash picture would end the wait at once.
    flush_keys();
    play_intro_song();
    for (;;) {
        music_pump();
        // The key is polled, since waiting inside read_key would keep music_pump from being
        // called.
        if (!key_waiting()) {
            continue;
        }
        const int code = read_key();
        if (code == 0) {
            read_key(); // the scan code of an extended key
        } else if (code == KEY_ENTER) {
            return;
        }
    }
}

} // namespace

bool sound_off_this_run = false;

void start_up() {
    // With the override set, the configuration is not even read.
    sound_enabled = sound_off_this_run ? 0 : read_sound_config();
    set_video_mode(VIDEO_MODE_GRAPHICS);
    seed_random(static_cast<uint16_t>(bios_ticks() & 0xFFFF));
    music_start();
    digital_start();
    load_game_font();
    cursor_load();
    reset_new_voyage_form();
    show_picture("INTRO_SC.RAW", "INTRO_SC.PAL");
    delay_ms(INTRO_PICTURE_MS);
    // Keys typed during the ten seconds of the first picture are dropped here.
    flush_keys();
    show_picture("SPLASH.RAW", "SPLASH.PAL");
    wait_for_enter_with_intro_song();
}

void shut_down() {
    release_ship_sprite();
    cursor_free();
    music_stop_song();
    music_end();
    digital_end();
    unload_game_font();
    set_video_mode(VIDEO_MODE_TEXT);
}

int velmaro_main() {
    start_up();
    run_main_menu();
    shut_down();
    return 0;
}
