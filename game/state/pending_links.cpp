// Temporary definitions for owners that are not in this build yet (see pending_links.h).
// They are linked as a library of their own so that the owner's real definition replaces
// them by dropping this library.
#include "game/state/pending_links.h"

#include <cstring>

#include "game/state/clock.h"
#include "game/state/new_voyage.h"

// No shipyard yet, so no ship sprite is ever held.
void release_ship_sprite() {}

NewVoyageForm new_voyage_form;

void reset_new_voyage_form() {
    std::memset(&new_voyage_form, 0, sizeof new_voyage_form);
}

void seed_random(uint16_t) {}
