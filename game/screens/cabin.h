// The cabin screen, run from the port screen: the ship, crew and cargo reports, the sea map,
// the two list screens and saving.
#pragma once

#include <cstdint>

// The cabin picture, its buttons (button `hot` highlighted, -1 none) and its status line; also
// the background of the logbook and ledger screens, which pass -1.
void draw_cabin_screen(int16_t hot);
// Answers 1 to leave the cabin: BACK, or a shipwreck on a voyage started from the map.
int16_t cabin_action(int16_t id);
// Runs until BACK, Esc or B, or until the ship is lost at sea.
void run_cabin_screen();
