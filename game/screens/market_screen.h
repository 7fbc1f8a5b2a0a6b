// The market screen, run from the port screen.
#pragma once

#include <cstdint>

#include "view_value.h"

// The good selected on the market, 0..5; the first again after a new voyage, kept across loads.
extern ViewValue market_good;

// Select the previous / next good, wrapping round.
void market_prev_good();
void market_next_good();

// The port screen with the market panel over it, button `hot` highlighted (-1 none).
void draw_market_screen(int16_t hot);
// Answers 1 to leave the market.
int16_t market_action(int16_t id);
// Runs until BACK or Esc.
void run_market_screen();
