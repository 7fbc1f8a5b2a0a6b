// The game program: start-up, the intro, and shutdown.
#pragma once

// Set before the start to play without sound, whatever VELMARO.CFG says (it stays untouched).
extern bool sound_off_this_run;

// Everything up to the splash picture leaving on Enter, in the fixed order.
void start_up();
// Releases the facilities in reverse and returns to text mode.
void shut_down();
// The program body run on the machine; answers the exit code.
int velmaro_main();
