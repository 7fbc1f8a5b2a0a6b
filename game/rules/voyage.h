// Voyages along one sea route, the storm that may strike on the way, and shipwreck.
#pragma once

#include <cstdint>

#include "game_state.h"
#include "refusal.h"

// Why the ship cannot sail anywhere: no crew, or a crew whose morale is too low.
Refusal why_cannot_sail();

// Sails from the current port to dest; 1 when a voyage took place (arrival or wreck),
// 0 when refused.
int16_t sail_to_port(PortId dest);

// The voyage's one storm roll, made before the ship enters dest; 1 when the ship was wrecked.
int16_t roll_storm(PortId dest);

// Loses the ship; the captain is washed ashore at port (the current port when out of range).
void wreck_ship(PortId port);
