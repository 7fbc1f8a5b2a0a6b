// Small helpers for tests that set game_state up by hand or check it: port events, the
// contract fields and the random draws.
#pragma once

#include <cstdint>
#include <functional>

#include "game_state.h"

// Starts an event with hours left in a port.
void start_event(PortId port, PortEventType type, int16_t hours = 24);

// Takes RAGUSA to SPLIT, 10 units of OLIVE OIL for reward ducats within 21 hours: the cargo
// goes aboard, no hours have passed yet.
void take_contract_to_split(int16_t reward = 50);

// Checks that game_state holds no contract: every contract field cleared.
void expect_no_contract();

// Seeds the random generator so that the draws tried by wanted (which consumes them as the
// code under test will) come out as it requires, and answers that seed; fails the test when no
// seed gives them.
uint16_t seed_so_that(const std::function<bool()>& wanted);
