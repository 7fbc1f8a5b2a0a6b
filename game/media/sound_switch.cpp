/*
 * Starts or stops music and digital sound together, with sound_enabled recording the outcome.
 */
#include "sound_switch.h"

#include "config.h"
#include "digital.h"
#include "music.h"

int16_t switch_sound(int16_t on) {
    if (!on) {
        music_stop_song();
        music_end();
        digital_end();
        sound_enabled = 0;
        return 1;
    }
    // Already on: a repeated request must not restart the song.
    if (sound_enabled) {
        return 1;
    }
    sound_enabled = 1;
    if (!music_try_start()) {
        sound_enabled = 0;
        return 0;
    }
    digital_start();
    play_main_song();
    return 1;
}
