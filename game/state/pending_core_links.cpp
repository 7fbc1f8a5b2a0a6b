// Stand-ins for the random generator and the new-voyage form until game/state/clock.cpp and
// game/state/new_voyage.cpp are in this build; then this file goes. Kept apart from the
// shipyard's stand-in so that the real definitions, linked first, leave this object unused.
#include <cstring>

#include "game/state/clock.h"
#include "game/state/new_voyage.h"

NewVoyageForm new_voyage_form;

void reset_new_voyage_form() {
    std::memset(&new_voyage_form, 0, sizeof new_voyage_form);
}

void seed_random(uint16_t) {}
