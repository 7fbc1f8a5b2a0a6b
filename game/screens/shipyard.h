// The shipyard screen, run from the port screen, and the ship sprite it holds between visits.
#pragma once

#include <cstdint>

#include "game_state.h"

// Order in which the shipyard pages through the catalogue, cheapest first.
extern const ShipTypeId shipyard_order[SHIP_TYPE_COUNT];
// Position in shipyard_order of the ship shown; program run, not saved.
extern int16_t shipyard_cursor;

// Ship type shown at the shipyard (brings shipyard_cursor into range).
ShipTypeId shown_ship_type();
// Page through the shipyard, wrapping round.
void shipyard_prev();
void shipyard_next();

// The port screen with the shipyard panel over it, button `hot` highlighted (-1 none).
void draw_shipyard_screen(int16_t hot);
// 1 when a usable (32 x 32) sprite of the shown ship is held; loads it when another type was
// held, and does not try again a type whose sprite failed while that type stays shown.
int16_t load_ship_sprite();
// Frees the shipyard's ship sprite if one is held; also at shutdown and before a fatal error.
void release_ship_sprite();
// Answers 1 to leave the shipyard, also after a ship was bought or traded for.
int16_t shipyard_action(int16_t id);
// Runs until BACK or Esc, or until a ship is bought or traded for.
void run_shipyard_screen();
