/*
 * Decides which song plays and keeps music_state in step with the song player. music_start comes
 * first; after that each screen loop calls music_pump, which moves the player on and follows the
 * intro with the main song. With sound off the calls leave the chip alone and the state at
 * MUSIC_NONE.
 */
#include "music.h"

#include "at_exit.h"
#include "config.h"
#include "fatal_error.h"
#include "opl.h"
#include "song_player.h"

int16_t music_ready = 0;
int16_t music_state = MUSIC_NONE;

namespace {

void start_game_song(const char* file_name, int16_t loop, int16_t state) {
    if (!sound_enabled || !music_ready) {
        music_state = MUSIC_NONE;
        return;
    }
    if (!song_load(file_name)) {
        fatal_error("Cannot load music file", file_name);
    }
    song_play(loop);
    music_state = state;
}

// Silences the chip and shuts the driver down, on the way out of the program.
void release_music() {
    // Comes before music_end, which clears the music_ready this call tests.
    music_stop_song();
    music_end();
}

} // namespace

void music_start() {
    if (!music_try_start()) {
        fatal_error("Cannot initialize music system", music_error_text());
    }
}

int16_t music_try_start() {
    music_ready = 0;
    music_state = MUSIC_NONE;
    if (!sound_enabled) {
        // Sound being off is no failure; music_ready stays 0.
        return 1;
    }
    if (!music_init(OPL_DEFAULT_PORT)) {
        return 0;
    }
    music_ready = 1;
    at_exit(release_music, RELEASE_MUSIC, true);
    return 1;
}

void play_intro_song() {
    start_game_song("INTRO.DMS", 0, MUSIC_INTRO);
}

void play_main_song() {
    start_game_song("MAIN.DMS", 1, MUSIC_MAIN);
}

void music_pump() {
    if (!sound_enabled || !music_ready) {
        return;
    }
    music_service();
    // The state still names the song after it has run out, which is how its end is noticed.
    if ((music_state == MUSIC_INTRO || music_state == MUSIC_MAIN) && !song_playing()) {
        play_main_song();
    }
}

void music_stop_song() {
    if (music_ready) {
        song_stop();
    }
    music_state = MUSIC_NONE;
}

void music_end() {
    if (music_ready) {
        music_shutdown();
        music_ready = 0;
    }
    music_state = MUSIC_NONE;
}
