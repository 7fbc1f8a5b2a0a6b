// Temporary definitions for owners that are not in this build yet (see pending_links.h).
// They are linked as a library of their own so that the owner's real definition replaces
// them by dropping this library.
#include "game/state/pending_links.h"

// No shipyard yet, so no ship sprite is ever held.
void release_ship_sprite() {}
