// The tavern screen, run from the port screen.
#pragma once

#include <cstdint>

// The port screen with the tavern panel over it, button `hot` highlighted (-1 none).
void draw_tavern_screen(int16_t hot);
// Answers 1 to leave the tavern.
int16_t tavern_action(int16_t id);
// Runs until BACK or Esc.
void run_tavern_screen();
