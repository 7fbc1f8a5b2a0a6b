// Not built yet: the port screen's button does nothing until the screen arrives. Delete this
// file (and its line in CMakeLists.txt) when the real run_market_screen lands.
#include "game/screens/market.h"

void run_market_screen() {}
