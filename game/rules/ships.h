// Ships: prices, trade-in value, repairs, speed after sail damage, and the shipyard's actions.
#pragma once

#include <cstdint>

#include "game_state.h"

// "YOU NEED A SHIP FIRST" without a ship, else null: what stops every action that needs one.
const char* missing_ship();

// 1 when the hull is so damaged that the next storm may sink the ship (20 or less).
int16_t hull_critical();

// Gives the captain a ship of the type in perfect condition, empty, with the crew, morale and
// fatigue given, wages at 2 and no wage, provision or desertion troubles.
void fit_out_ship(ShipTypeId type, int16_t crew, int16_t morale, int16_t fatigue);

// Leaves the captain without a ship: no ship type, speed, space, condition or crew, and no
// fatigue or troubles. Morale and wages are the caller's.
void clear_ship();

// Price of a ship type at the current difficulty; an out-of-range type counts as 0.
int16_t ship_price(ShipTypeId type);

// Ducats credited for the owned ship, by its condition; 0 without a ship.
int16_t trade_in_value();

// Ducats for repairing points of condition at rate ducats a point in the current port.
int16_t repair_cost(int16_t points, int16_t rate);

// The owned ship's speed after sail damage, at least 1.
int16_t effective_speed();

// Buys a ship of the type (out of range counts as the first), or trades the owned one in for
// it; 1 done, 0 refused.
int16_t buy_or_trade_ship(ShipTypeId type);

// Repair hull / sails completely; 1 done, 0 refused.
int16_t repair_hull();
int16_t repair_sails();
