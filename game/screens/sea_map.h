// The sea map, run from the cabin: the routes and ports over the map picture, what a voyage to
// the port under the pointer would mean, and the voyage itself on a click.
#pragma once

#include <cstdint>

#include "game_state.h"

// The whole map with port `hot` under the pointer (-1 none).
void draw_sea_map(int16_t hot);
void draw_routes();
void draw_port_marker(PortId port, int16_t hovered);
void draw_voyage_panel(int16_t hot);
// The first port, in PortId order, whose marker area holds the point; -1 for none.
int16_t port_at(int16_t x, int16_t y);
// Runs until a voyage took place (arrival or wreck), or Esc or M.
void run_sea_map();
