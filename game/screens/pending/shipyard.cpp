// Not built yet: the port screen's SHIPYARD button does nothing and no ship sprite is ever
// held until the shipyard arrives. Delete this file (and its line in CMakeLists.txt) when the
// real shipyard lands.
#include "game/screens/shipyard.h"

void run_shipyard_screen() {}

void release_ship_sprite() {}
