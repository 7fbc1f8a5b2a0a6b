// Not built yet: the port screen's button does nothing until the screen arrives. Delete this
// file (and its line in CMakeLists.txt) when the real run_contract_board lands.
#include "game/screens/contract_board.h"

void run_contract_board() {}
