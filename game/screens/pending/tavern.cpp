// Not built yet: the port screen's button does nothing until the screen arrives. Delete this
// file (and its line in CMakeLists.txt) when the real run_tavern_screen lands.
#include "game/screens/tavern.h"

void run_tavern_screen() {}
