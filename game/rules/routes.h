// The sea route net: direct routes, shortest distances and travel time.
#pragma once

#include <cstdint>

#include "game_state.h"
#include "world.h" // valid_port

// Distance of the direct route between two ports; 0 for the same port, -1 when none.
int16_t direct_route(PortId a, PortId b);

// Shortest distance over the route net; 0 for the same port, -1 when out of range or cut off.
int16_t route_distance(PortId from, PortId to);

// Whole hours a voyage of that distance takes with the owned ship, at least 1.
int16_t travel_hours(int16_t distance);

// Number of days that many hours begin; 0 for 0 or fewer hours.
int16_t hours_to_days(int16_t hours);
