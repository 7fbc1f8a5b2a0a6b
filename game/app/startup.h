// The game program: start-up, the intro, and shutdown.
#pragma once

// Set before the start to play without sound, whatever VELMARO.CFG says (it stays untouched).
extern bool sound_off_this_run;

// Everything up to the title leaving on Enter, in the fixed order.
void start_up();
// Start-up's steps from the music to the new-voyage form's defaults, on their own for what runs
// screens without the intro (tests, benchmarks): sound_enabled is set and graphics mode is on.
// The handler of the host ending the game (a voyage with unsaved changes kept for recovery)
// comes first.
void start_facilities();
// Releases what the game holds, in the teardown's order, ending in text mode.
void shut_down();
// The program body run on the machine; answers the exit code.
int velmaro_main();
