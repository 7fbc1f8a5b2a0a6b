// The game's music: the driver started with sound on, the intro song on the title picture and
// then the main song for the rest of the run, pumped by every screen loop.
#pragma once

#include <cstdint>

// What music_state says is playing.
enum : int16_t { MUSIC_NONE = 0, MUSIC_INTRO = 1, MUSIC_MAIN = 2 };

// The driver is set up for the game; what plays.
extern int16_t music_ready;
extern int16_t music_state;

// With sound on, sets the driver up or ends the program through fatal_error.
void music_start();
// The same, answering 0 instead when no FM chip answers (the driver then stays unready).
int16_t music_try_start();
void play_intro_song();
void play_main_song();
// The player's step, and the main song once the intro song has ended.
void music_pump();
void music_stop_song();
void music_end();
