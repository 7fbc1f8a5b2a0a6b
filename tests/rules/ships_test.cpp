/*
 * Checks the shipyard: prices, trade-in values, repairs, and buying or trading a ship. The first
 * tests call the calculations alone, and the later ones run whole transactions and compare
 * game_state, recorded calls, logbook and ledger with amounts that follow from those calculations.
 * Most transactions start with give_ship, and any wear, crew mood or purse is set after it,
 * because fitting out a ship overwrites its condition.
 */
#include "ships.h"

#include "rules_fixture.h"
#include "standing.h"
#include "world.h"

namespace {

// The ids are also the row numbers in the price table below. They do not rise with price: FELUCCA
// costs 220 but comes after CARAVEL at 520.
constexpr ShipTypeId SMALL_BOAT = 0;
constexpr ShipTypeId COG = 1;
constexpr ShipTypeId CARAVEL = 2;
constexpr ShipTypeId FELUCCA = 3;
constexpr ShipTypeId CARRACK = 4;

using ShipsTest = RulesTest;

// What the shipyard shows first, the cheapest ship.
int16_t buy_small_boat() {
    return buy_or_trade_ship(SMALL_BOAT);
}

// EASY takes 90 percent of the NORMAL price and HARD 115 percent, so a COG at 280 costs 252 or
// 322. A type outside the table is priced as the small boat, at 120.
TEST_F(ShipsTest, PricesByDifficulty) {
    const int16_t expected[SHIP_TYPE_COUNT][3] = {
        {108, 120, 138}, {252, 280, 322}, {468, 520, 598}, {198, 220, 253}, {810, 900, 1035}};
    for (ShipTypeId type = 0; type < SHIP_TYPE_COUNT; ++type) {
        for (Difficulty d = 0; d < 3; ++d) {
            game_state.difficulty = d;
            EXPECT_EQ(ship_price(type), expected[type][d])
                << "type " << type << " difficulty " << d;
        }
    }
    game_state.difficulty = DIFFICULTY_NORMAL;
    EXPECT_EQ(ship_price(-1), 120);
    EXPECT_EQ(ship_price(5), 120);
}

// The value is half the ship's price times the average of hull and sails in percent. A COG at 50
// and 30 averages 40, which gives 140 * 40 / 100 = 56. A CARRACK at 50 and 48 gives 220.5, cut to
// 220.
TEST_F(ShipsTest, TradeInValueFollowsCondition) {
    EXPECT_EQ(trade_in_value(), 0);
    const struct {
        int16_t has_ship;
        ShipTypeId type;
        int16_t hull;
        int16_t sails;
        int16_t value;
    } cases[] = {
        {1, COG, 100, 100, 140}, {1, COG, 50, 30, 56},  {1, COG, 0, 0, 0},
        {1, COG, 300, 300, 140}, {1, COG, -500, 20, 0}, {1, CARRACK, 50, 48, 220},
        {1, 99, 100, 100, 0},    {1, -1, 100, 100, 0},  {0, COG, 100, 100, 0},
    };
    for (const auto& c : cases) {
        give_ship(COG, 0);
        game_state.has_ship = c.has_ship;
        game_state.ship_type = c.type;
        game_state.hull = c.hull;
        game_state.sails = c.sails;
        EXPECT_EQ(trade_in_value(), c.value)
            << "type " << c.type << " hull " << c.hull << " sails " << c.sails;
    }
}

// The cost is points times rate, scaled to 80 percent on EASY and 130 percent on HARD, and half as
// much again during a dock strike. For 90 points at rate 2 on HARD that is 180, then 234, then 351
// with the strike. Other events change nothing, negative points cost nothing, and the result is
// capped at 32000.
TEST_F(ShipsTest, RepairCosts) {
    const struct {
        Difficulty difficulty;
        PortEventType event;
        int16_t points;
        int16_t rate;
        int16_t cost;
    } cases[] = {
        {DIFFICULTY_EASY, EVENT_NONE, 40, 2, 64},
        {DIFFICULTY_NORMAL, EVENT_NONE, 40, 2, 80},
        {DIFFICULTY_HARD, EVENT_NONE, 40, 2, 104},
        {DIFFICULTY_NORMAL, EVENT_DOCK_STRIKE, 40, 2, 120},
        {DIFFICULTY_HARD, EVENT_NONE, 90, 2, 234},
        {DIFFICULTY_HARD, EVENT_DOCK_STRIKE, 90, 2, 351},
        {DIFFICULTY_NORMAL, EVENT_SICKNESS_IN_PORT, 30, 1, 30},
        {DIFFICULTY_NORMAL, EVENT_DOCK_STRIKE, 0, 2, 0},
        {DIFFICULTY_NORMAL, EVENT_NONE, -5, 2, 0},
        {DIFFICULTY_NORMAL, EVENT_NONE, 30000, 2, 32000},
    };
    for (const auto& c : cases) {
        game_state.difficulty = c.difficulty;
        // EVENT_NONE is started as well, with 0 hours, so that a strike from the case before does
        // not carry over.
        start_event(PORT_RAGUSA, c.event, c.event == EVENT_NONE ? 0 : 24);
        EXPECT_EQ(repair_cost(c.points, c.rate), c.cost)
            << "difficulty " << c.difficulty << " event " << c.event << " points " << c.points;
    }
}

// Sails from 75 up give full speed, and each lower band, from 50, from 25 and below 25, takes one
// more point off. A CARAVEL drops from 5 to 2 that way. The result never falls below 1, which is
// also the answer without a ship.
TEST_F(ShipsTest, TornSailsSlowTheShip) {
    EXPECT_EQ(effective_speed(), 1);
    const struct {
        ShipTypeId type;
        int16_t sails;
        int16_t speed;
    } cases[] = {
        {CARAVEL, 100, 5}, {CARAVEL, 75, 5}, {CARAVEL, 74, 4},   {CARAVEL, 50, 4},
        {CARAVEL, 49, 3},  {CARAVEL, 25, 3}, {CARAVEL, 24, 2},   {CARAVEL, 0, 2},
        {COG, 49, 1},      {COG, 10, 1},     {SMALL_BOAT, 0, 1},
    };
    for (const auto& c : cases) {
        give_ship(c.type, 0);
        game_state.sails = c.sails;
        EXPECT_EQ(effective_speed(), c.speed) << "type " << c.type << " sails " << c.sails;
    }
}

// A first ship sets crew, morale, fatigue and wage to starting values, unlike a trade, which
// carries the crew's state over.
TEST_F(ShipsTest, FirstPurchaseWithExactlyThePrice) {
    game_state.ducats = 120;
    game_state.wage = 5;
    game_state.crew = 3; // leftovers a first ship must not inherit
    game_state.wages_unpaid = 1;
    ASSERT_EQ(buy_or_trade_ship(SMALL_BOAT), 1);
    const GameState& g = game_state;
    EXPECT_EQ(g.ducats, 0);
    EXPECT_EQ(g.has_ship, 1);
    EXPECT_EQ(g.ship_type, SMALL_BOAT);
    EXPECT_EQ(g.ship_speed, 3);
    EXPECT_EQ(g.cargo_capacity, 20);
    EXPECT_EQ(g.crew_capacity, 6);
    EXPECT_EQ(g.cargo_used, 0);
    EXPECT_EQ(g.hull, 100);
    EXPECT_EQ(g.sails, 100);
    EXPECT_EQ(g.crew, 0);
    EXPECT_EQ(g.morale, 75);
    EXPECT_EQ(g.fatigue, 0);
    EXPECT_EQ(g.wage, 2);
    EXPECT_EQ(g.wages_unpaid, 0);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(COINOUT),
                                  message_call(MSG_SHIPYARD, "SHIP PURCHASED", "SMALL BOAT"),
                              }));
    EXPECT_EQ(log_lines(), std::vector<std::string>{TODAY + "BOUGHT SMALL BOAT"});
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "-120 BOUGHT SMALL BOAT"});
}

// A perfect COG is worth 140 and the small boat costs 120, so 20 ducats come back. Six of the
// twelve crew have to leave because the new ship holds only 6, but morale and fatigue stay with
// the rest. The logbook notes the departure before the trade.
TEST_F(ShipsTest, TradingDownPaysOutAndTrimsTheCrew) {
    give_ship(COG, 12);
    game_state.morale = 61;
    game_state.fatigue = 33;
    game_state.hull = 100;
    ASSERT_EQ(buy_or_trade_ship(SMALL_BOAT), 1);
    const GameState& g = game_state;
    EXPECT_EQ(g.ducats, 1020);
    EXPECT_EQ(g.ship_type, SMALL_BOAT);
    EXPECT_EQ(g.crew, 6);
    EXPECT_EQ(g.morale, 61);
    EXPECT_EQ(g.fatigue, 33);
    EXPECT_EQ(g.hull, 100);
    EXPECT_EQ(g.sails, 100);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(COININ),
                                  message_call(MSG_SHIPYARD, "SHIP TRADED", "SMALL BOAT"),
                                  message_call(MSG_SHIPYARD, "TRADE-IN", "CREDIT 20 DUCATS"),
                              }));
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "+20 SHIP TRADE-IN"});
    EXPECT_EQ(log_lines(), (std::vector<std::string>{
                               TODAY + "EXTRA CREW LEFT AFTER TRADE",
                               TODAY + "TRADED COG FOR SMALL BOAT",
                           }));
}

// The small boat is worth 60 against a price of 900, so the trade needs 840. One ducat less is
// refused, and the message names the difference, not the full price.
TEST_F(ShipsTest, TradingUpPaysTheDifference) {
    give_ship(SMALL_BOAT, 4);
    game_state.ducats = 839;
    snapshot();
    EXPECT_EQ(buy_or_trade_ship(CARRACK), 0);
    expect_unchanged();
    EXPECT_EQ(recorded_calls, std::vector<RecordedCall>{message_call(
                                  MSG_SHIPYARD, "TRADE-IN FAILED", "NEED 840 DUCATS")});

    // Removes the refusal's message, since the list compared below must hold the calls of the
    // second attempt alone.
    clear_recorded_calls();
    game_state.ducats = 840;
    ASSERT_EQ(buy_or_trade_ship(CARRACK), 1);
    EXPECT_EQ(game_state.ducats, 0);
    EXPECT_EQ(game_state.crew, 4);
    EXPECT_EQ(game_state.crew_capacity, 24);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(COINOUT),
                                  message_call(MSG_SHIPYARD, "SHIP TRADED", "CARRACK"),
                                  message_call(MSG_SHIPYARD, "TRADE-IN", "PAID 840 DUCATS"),
                              }));
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "-840 SHIP TRADE-IN"});
    EXPECT_EQ(log_lines(), std::vector<std::string>{TODAY + "TRADED SMALL BOAT FOR CARRACK"});
}

// Value and price are both 220, so no money moves: there is no coin sound and no ledger line, but
// both messages still appear.
TEST_F(ShipsTest, TradeWithoutDifferenceBooksNothing) {
    give_ship(CARRACK, 2);
    game_state.hull = 50;
    game_state.sails = 48; // worth 220, a FELUCCA's price
    ASSERT_EQ(buy_or_trade_ship(FELUCCA), 1);
    EXPECT_EQ(game_state.ducats, 1000);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  message_call(MSG_SHIPYARD, "SHIP TRADED", "FELUCCA"),
                                  message_call(MSG_SHIPYARD, "TRADE-IN", "NO EXTRA COST"),
                              }));
    EXPECT_TRUE(ledger_lines().empty());
}

// A perfect CARRACK is worth 450, which leaves a credit of 330 after the small boat's 120. From
// 32500 that would reach 32830, so the purse stops at 32767.
TEST_F(ShipsTest, TradeInCreditIntoAFullPurseSaturates) {
    give_ship(CARRACK, 2);
    game_state.ducats = 32500;
    ASSERT_EQ(buy_or_trade_ship(SMALL_BOAT), 1);
    EXPECT_EQ(game_state.ducats, 32767);
}

// Type 99 is worth nothing, so the full 220 is paid and 780 remains. The log line still needs a
// name for the old ship and uses SMALL BOAT, the same fallback as the price.
TEST_F(ShipsTest, DamagedShipTypeTradesAsWorthless) {
    give_ship(COG, 2);
    game_state.ship_type = 99;
    ASSERT_EQ(buy_or_trade_ship(FELUCCA), 1);
    EXPECT_EQ(game_state.ducats, 780);
    EXPECT_EQ(game_state.ship_type, FELUCCA);
    EXPECT_EQ(log_lines(), std::vector<std::string>{TODAY + "TRADED SMALL BOAT FOR FELUCCA"});
}

// Several cases meet more than one obstacle, or sit one ducat under the limit, to fix the order
// and the edges of the checks.
TEST_F(ShipsTest, ShipyardRefusalsChangeNothing) {
    const struct {
        const char* name;
        void (*prepare)();
        int16_t (*action)();
        const char* title;
        const char* line;
    } cases[] = {
        {"first ship one ducat short", [] { game_state.ducats = 119; }, buy_small_boat, "SHIPYARD",
         "NOT ENOUGH DUCATS"},
        {"own type before contract and cargo",
         [] {
             give_ship(SMALL_BOAT, 2);
             // Own type, open contract and cargo all stand in the way here, and only the first is
             // reported.
             game_state.contract_active = 1;
             game_state.cargo_used = 5;
         },
         buy_small_boat, "SHIPYARD", "YOU OWN THIS TYPE"},
        {"contract with an empty hold",
         [] {
             give_ship(COG, 2);
             // The contract alone is enough to block a trade, even with nothing aboard.
             game_state.contract_active = 1;
         },
         buy_small_boat, "SHIPYARD", "FINISH CONTRACT FIRST"},
        {"one unit of water",
         [] {
             give_ship(COG, 2);
             game_state.hold[GOOD_WATER] = 1;
             game_state.cargo_used = 1;
         },
         buy_small_boat, "SHIPYARD", "EMPTY CARGO FIRST"},
        {"hull repair without ship", [] {}, repair_hull, "SHIPYARD", "YOU NEED A SHIP FIRST"},
        {"sail repair without ship", [] {}, repair_sails, "SHIPYARD", "YOU NEED A SHIP FIRST"},
        {"perfect hull", [] { give_ship(COG, 2); }, repair_hull, "SHIPYARD",
         "HULL ALREADY PERFECT"},
        {"perfect sails", [] { give_ship(COG, 2); }, repair_sails, "SHIPYARD",
         "SAILS ALREADY PERFECT"},
        {"hull repair short of money",
         [] {
             give_ship(COG, 2);
             // Forty points are missing at 2 ducats each, so 80 are needed and 79 fall short.
             game_state.hull = 60;
             game_state.ducats = 79;
         },
         repair_hull, "NOT ENOUGH MONEY", "NEED 80 DUCATS"},
        {"sail repair short of money",
         [] {
             give_ship(COG, 2);
             // Sails cost 1 ducat a point, so the missing 30 points need 30.
             game_state.sails = 70;
             game_state.ducats = 29;
         },
         repair_sails, "NOT ENOUGH MONEY", "NEED 30 DUCATS"},
        {"damaged hull far below zero",
         [] {
             give_ship(COG, 2);
             // The 30100 missing points would cost 60200 at 2 each, more than int16_t holds, so
             // the capped 32000 is asked for.
             game_state.hull = -30000;
         },
         repair_hull, "NOT ENOUGH MONEY", "NEED 32000 DUCATS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_refused(c.prepare, c.action, {message_call(MSG_SHIPYARD, c.title, c.line)});
    }
}

// Under the strike the hull's 80 becomes 120 and the sails' 30 becomes 45. Each repair brings its
// part back to 100 and has its own sound, message, ledger line and log line, in the order of the
// two calls.
TEST_F(ShipsTest, Repairs) {
    give_ship(COG, 2);
    game_state.hull = 60;
    game_state.sails = 70;
    start_event(PORT_RAGUSA, EVENT_DOCK_STRIKE);
    ASSERT_EQ(repair_hull(), 1);
    ASSERT_EQ(repair_sails(), 1);
    EXPECT_EQ(game_state.hull, 100);
    EXPECT_EQ(game_state.sails, 100);
    EXPECT_EQ(game_state.ducats, 1000 - 120 - 45);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(COINOUT),
                                  message_call(MSG_SHIPYARD, "HULL REPAIRED", "COST 120 DUCATS"),
                                  effect_call(COINOUT),
                                  message_call(MSG_SHIPYARD, "SAILS REPAIRED", "COST 45 DUCATS"),
                              }));
    EXPECT_EQ(ledger_lines(),
              (std::vector<std::string>{TODAY + "-120 HULL REPAIR", TODAY + "-45 SAILS REPAIR"}));
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{TODAY + "HULL REPAIRED", TODAY + "SAILS REPAIRED"}));
}

} // namespace
