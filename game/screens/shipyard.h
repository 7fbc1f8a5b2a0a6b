// The shipyard screen, run from the port screen.
#pragma once

void run_shipyard_screen();
// Frees the shipyard's ship sprite if one is held; also at shutdown and before a fatal error.
void release_ship_sprite();
