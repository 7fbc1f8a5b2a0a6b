// The media modules keep their state in module-wide flags, which outlive a program the test
// stopped halfway; every test program starts from them as the game does.
#pragma once

#include "config.h"
#include "cursor.h"
#include "digital.h"
#include "font.h"
#include "mouse_calls.h"
#include "music.h"

// Every media flag, the game font and the sound switch as at program start.
inline void reset_media_flags() {
    font_loaded = 0;
    font_reset(&game_font);
    cursor_loaded = 0;
    cursor_visible = 0;
    mouse_present = 0;
    music_ready = 0;
    music_state = 0;
    digital_ready = 0;
    digital_present = 0;
    sound_enabled = 1;
}
