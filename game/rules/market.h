// The market: buying and selling prices of the six goods, and trading one unit at a time.
#pragma once

#include <cstdint>

#include "game_state.h"
#include "refusal.h"

// Price of one unit bought from / sold to a port's market, at least 1. Out-of-range port or
// good counts as 0.
int16_t buy_price(PortId port, GoodId good);
int16_t sell_price(PortId port, GoodId good);

// Empties every hold entry; leaves cargo_used to the caller.
void reset_hold();
// How often the hold was reset this program run: the market screen selects the first good again
// when this moves on.
uint32_t hold_resets();

// Why the captain cannot trade at all: no ship, or no crew.
Refusal why_cannot_trade();

// Trade one unit of the good (out of range counts as FOOD) in the current port; 1 done, 0
// refused.
int16_t buy_unit(GoodId good);
int16_t sell_unit(GoodId good);

// Trade up to `most` units (at least one) one after another, each exactly as one buy_unit or
// sell_unit (price, purse, hold, sound, ledger line), until the first refusal. Only one message
// box shows, at the end: the last unit's, or the refusal that stopped the run. Answers the
// units traded.
int16_t buy_units(GoodId good, int16_t most);
int16_t sell_units(GoodId good, int16_t most);
