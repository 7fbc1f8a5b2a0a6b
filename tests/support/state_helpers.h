// Small helpers for tests that set game_state up by hand: port events and the random draws.
#pragma once

#include <cstdint>
#include <functional>

#include "game/state/game_state.h"

// Starts an event with hours left in a port.
void start_event(PortId port, PortEventType type, int16_t hours = 24);

// Seeds the random generator so that the draws tried by wanted (which consumes them as the
// code under test will) come out as it requires, and answers that seed; fails the test when no
// seed gives them.
uint16_t seed_so_that(const std::function<bool()>& wanted);
