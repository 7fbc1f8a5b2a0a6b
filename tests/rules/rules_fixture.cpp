/*
 * Builds the plain game that the rules tests start from and compares whole states around an
 * action. Everything works on the one global game_state, so SetUp must undo whatever an earlier
 * test or case did to it.
 */
#include "rules_fixture.h"

#include <cstring>

#include "clock.h"
#include "contracts.h"
#include "logbook.h"
#include "market.h"
#include "ships.h"
#include "standing.h"
#include "world.h"

// Can be called again in the middle of a test, as expect_refused and some loops do. The memory is
// zeroed first because the values and resets that follow build on it, and the fixed seed makes
// random results repeatable.
void RulesTest::SetUp() {
    std::memset(&game_state, 0, sizeof game_state);
    GameState& g = game_state;
    std::strcpy(g.captain_name, "TESTER");
    g.port = PORT_RAGUSA;
    g.ducats = 1000;
    g.difficulty = DIFFICULTY_NORMAL;
    g.year = 1487;
    g.month = 5;
    g.day = 12;
    g.hour = 8;
    g.ship_type = -1;
    g.morale = 75;
    g.wage = 2;
    reset_hold();
    clear_contract();
    reset_standing();
    clear_port_events();
    clear_logbook();
    clear_ledger();
    clear_recorded_calls();
    seed_random(1);
}

// Fits the ship out directly instead of buying it, so purse, ledger and recorded calls stay as
// they were.
void RulesTest::give_ship(ShipTypeId type, int16_t crew) {
    fit_out_ship(type, crew, 75, 0);
}

std::vector<std::string> RulesTest::log_lines() {
    std::vector<std::string> lines;
    for (int16_t n = 0; n < game_state.log_count; ++n) {
        lines.emplace_back(logbook_entry(n));
    }
    return lines;
}

std::vector<std::string> RulesTest::ledger_lines() {
    std::vector<std::string> lines;
    for (int16_t n = 0; n < game_state.ledger_count; ++n) {
        lines.emplace_back(ledger_entry(n));
    }
    return lines;
}

void RulesTest::snapshot() {
    std::memcpy(&before_, &game_state, sizeof game_state);
}

// Compares raw bytes, so a change in any field is noticed without naming the field. It stops at
// the first difference, and the offset reported leads to the member.
void RulesTest::expect_unchanged() const {
    const auto* a = reinterpret_cast<const unsigned char*>(&before_);
    const auto* b = reinterpret_cast<const unsigned char*>(&game_state);
    for (size_t i = 0; i < sizeof(GameState); ++i) {
        if (a[i] != b[i]) {
            ADD_FAILURE() << "game state changed at byte " << i;
            return;
        }
    }
}

void RulesTest::expect_refused(const std::function<void()>& prepare,
                               const std::function<int16_t()>& action,
                               const std::vector<RecordedCall>& calls) {
    SetUp();
    prepare();
    // Taken after prepare, so the changes prepare makes are not counted against the action.
    snapshot();
    EXPECT_EQ(action(), 0);
    expect_unchanged();
    EXPECT_EQ(recorded_calls, calls);
}
