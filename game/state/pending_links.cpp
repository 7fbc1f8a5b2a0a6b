// Stand-in for the shipyard until it is in this build (see pending_links.h).
#include "game/state/pending_links.h"

// No shipyard yet, so no ship sprite is ever held.
void release_ship_sprite() {}
