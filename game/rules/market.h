// The market: buying and selling prices of the six goods, and trading one unit at a time.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"

// Good selected on the market screen, 0..5; lives for the program run, not saved.
extern int16_t market_good;

// Price of one unit bought from / sold to a port's market, at least 1. Out-of-range port or
// good counts as 0.
int16_t buy_price(PortId port, GoodId good);
int16_t sell_price(PortId port, GoodId good);

// Empties every hold entry and selects the first good; leaves cargo_used to the caller.
void reset_hold();

// Select the previous / next good, wrapping round.
void market_prev_good();
void market_next_good();

// Trade one unit of market_good in the current port; 1 done, 0 refused.
int16_t buy_unit();
int16_t sell_unit();
