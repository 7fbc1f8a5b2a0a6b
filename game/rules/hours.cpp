#include "hours.h"

#include "clock.h"
#include "contracts.h"
#include "crew.h"
#include "game_state.h"
#include "standing.h"

void hour_tick() {
    game_state.hour = static_cast<int16_t>(game_state.hour + 1);
    tick_port_events();
    tick_contract_hours();
    if (game_state.hour >= 24) {
        game_state.hour = 0;
        next_day();
        // Runs after the date has moved, so the upkeep's records carry the new day.
        daily_upkeep();
    }
}

void advance_hours(int16_t n) {
    game_state.wages_unpaid = 0;
    game_state.supply_shortage = 0;
    game_state.deserters = 0;
    if (n < 1) {
        n = 1;
    }
    for (int16_t i = 0; i < n; ++i) {
        hour_tick();
    }
}
