/*
 * Sets up parts of game_state directly for tests, checks that the contract fields are cleared, and
 * searches for a random seed that gives wanted draws.
 */
#include "state_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "clock.h"
#include "world.h"

void start_event(PortId port, PortEventType type, int16_t hours) {
    game_state.port_event[port] = type;
    game_state.port_event_hours[port] = hours;
}

void take_contract_to_split(int16_t reward) {
    GameState& g = game_state;
    g.contract_active = 1;
    g.contract_from = PORT_RAGUSA;
    g.contract_to = PORT_SPLIT;
    g.contract_cargo = 10;
    g.contract_reward = reward;
    g.contract_deadline = 21;
    std::strcpy(g.contract_goods, "OLIVE OIL");
    // Adds to the cargo already counted instead of replacing it: 5 units aboard become 15.
    g.cargo_used = static_cast<int16_t>(g.cargo_used + 10);
}

void expect_no_contract() {
    const GameState& g = game_state;
    EXPECT_EQ(g.contract_active, 0);
    EXPECT_EQ(g.contract_from, -1);
    EXPECT_EQ(g.contract_to, -1);
    EXPECT_EQ(g.contract_cargo, 0);
    EXPECT_EQ(g.contract_reward, 0);
    EXPECT_EQ(g.contract_deadline, 0);
    EXPECT_EQ(g.contract_hours, 0);
    EXPECT_STREQ(g.contract_goods, "");
}

uint16_t seed_so_that(const std::function<bool()>& wanted) {
    // The counter is wider than the seed: a 16-bit one would wrap from 65535 to 0 and never end
    // the loop.
    for (uint32_t seed = 0; seed <= UINT16_MAX; ++seed) {
        seed_random(static_cast<uint16_t>(seed));
        if (wanted()) {
            // Seeds again because wanted has used up the draws.
            seed_random(static_cast<uint16_t>(seed));
            return static_cast<uint16_t>(seed);
        }
    }
    ADD_FAILURE() << "no seed gives the wanted draws";
    return 0;
}
