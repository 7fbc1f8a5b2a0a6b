// The passing of game time: nothing else moves the clock.
#pragma once

#include <cstdint>

// One game hour: port events, contract hours, and at midnight the new date and the crew's
// daily upkeep.
void hour_tick();
// Clears the crew trouble fields, then passes n hours (at least 1).
void advance_hours(int16_t n);
