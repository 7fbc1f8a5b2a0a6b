// Ships: prices, trade-in value, repairs, speed after sail damage, and the shipyard's actions.
#pragma once

#include <cstdint>

#include "game/state/game_state.h"

// Order in which the shipyard pages through the catalogue, cheapest first.
extern const ShipTypeId shipyard_order[SHIP_TYPE_COUNT];

// Position in shipyard_order of the ship shown at the shipyard; program run, not saved.
extern int16_t shipyard_cursor;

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

// Ship type shown at the shipyard (clamps shipyard_cursor into range).
ShipTypeId shown_ship_type();

// Page through the shipyard, wrapping round.
void shipyard_prev();
void shipyard_next();

// Buys the shown ship, or trades the owned one in for it; 1 done, 0 refused.
int16_t buy_or_trade_ship();

// Repair hull / sails completely; 1 done, 0 refused.
int16_t repair_hull();
int16_t repair_sails();
