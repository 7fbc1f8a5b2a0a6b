// A loaded save may hold any numbers. Every rule must cope without reading outside a table,
// looping without end or wrapping the purse; the sanitizer build turns any slip into a failure.
#include <cstring>

#include "clock.h"
#include "contracts.h"
#include "crew.h"
#include "market.h"
#include "routes.h"
#include "rules_fixture.h"
#include "ships.h"
#include "voyage.h"

namespace {

// What the screens pass to the rules, damaged as well: a good, an offer row, a ship type.
int16_t picked_good = 0;
// These stand outside the fixture because the actions below are plain function pointers and cannot
// reach its members.
int16_t picked_row = 0;
int16_t picked_type = 0;

class DamagedStateTest : public RulesTest {
  protected:
    // The fixed start value gives the same sequence on each run, so a failing round and action can
    // be reproduced.
    uint32_t rng_ = 12345;

    // About one value in four is an arbitrary 16-bit number; the others come from the table, since
    // limits and near misses are seldom hit by chance.
    int16_t next_value() {
        static const int16_t edges[] = {INT16_MIN, -30000, -99, -1,    0,        1,  2,
                                        5,         7,      8,   20,    24,       99, 100,
                                        101,       200,    999, 30000, INT16_MAX};
        rng_ = rng_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped. Two of
        // the remaining bits choose the kind of value, and higher ones choose the value itself.
        const uint32_t pick = rng_ >> 8;
        if (pick % 4 == 0) {
            return static_cast<int16_t>(pick >> 4);
        }
        return edges[(pick >> 4) % (sizeof edges / sizeof edges[0])];
    }

    // Fills every 16-bit field with odd values; texts stay terminated, as loading ensures.
    void scramble() {
        auto* bytes = reinterpret_cast<unsigned char*>(&game_state);
        // The bound leaves room for both bytes of the last write. Copying bytes avoids assumptions
        // about the type of the field underneath.
        for (size_t offset = 0; offset + 1 < sizeof(GameState); offset += 2) {
            const int16_t value = next_value();
            std::memcpy(bytes + offset, &value, sizeof value);
        }
        GameState& g = game_state;
        g.captain_name[CAPTAIN_NAME_SIZE - 1] = '\0';
        g.contract_goods[CONTRACT_GOODS_SIZE - 1] = '\0';
        for (LogEntry& entry : g.log) {
            entry.text[RECORD_TEXT_SIZE - 1] = '\0';
        }
        for (LedgerEntry& entry : g.ledger) {
            entry.text[RECORD_TEXT_SIZE - 1] = '\0';
        }
        picked_good = next_value();
        picked_row = next_value();
        picked_type = next_value();
        // The game's own random numbers are seeded from the same sequence, so its rolls can be
        // repeated too.
        seed_random(static_cast<uint16_t>(next_value()));
    }
};

TEST_F(DamagedStateTest, EveryRuleCopesWithAnyNumbers) {
    using Action = void (*)();
    // The destination of the second voyage is masked to 0 to 7, even for a negative day, while the
    // first takes whatever number the contract field holds. The last entry ignores its results:
    // there it is enough that the calls return.
    const Action actions[] = {
        [] { buy_unit(picked_good); },
        [] { sell_unit(picked_good); },
        [] { accept_contract(picked_row); },
        [] { complete_contract(); },
        [] { hire_sailor(); },
        [] { rest_crew(); },
        [] { daily_upkeep(); },
        [] { sea_fatigue(game_state.hour); },
        [] { buy_or_trade_ship(picked_type); },
        [] { repair_hull(); },
        [] { repair_sails(); },
        [] { sail_to_port(game_state.contract_to); },
        [] { sail_to_port(static_cast<PortId>(game_state.day & 7)); },
        [] { roll_storm(game_state.month); },
        [] { wreck_ship(game_state.contract_from); },
        [] { report_crew_troubles(MSG_SEA); },
        [] {
            buy_price(game_state.port, picked_good);
            sell_price(game_state.port, picked_good);
            offer_reward(game_state.hour);
            offer_deadline(game_state.hour);
            trade_in_value();
            repair_cost(game_state.hull, game_state.sails);
            route_distance(game_state.port, game_state.contract_to);
            travel_hours(game_state.cargo_used);
            hours_to_days(game_state.contract_hours);
        },
    };
    for (int round = 0; round < 400; ++round) {
        for (size_t a = 0; a < sizeof actions / sizeof actions[0]; ++a) {
            // A new state before each action keeps the outcome of one from shaping the next.
            // Adding an action shifts the sequence and so changes the later states.
            scramble();
            const int16_t ducats_before = game_state.ducats;
            actions[a]();
            // A purse that was already negative says nothing about the rule, so only the others
            // are checked.
            if (ducats_before >= 0) {
                ASSERT_GE(game_state.ducats, 0) << "round " << round << " action " << a;
            }
        }
    }
}

} // namespace
