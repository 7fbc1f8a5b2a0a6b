/*
 * Checks market prices and trades against fixed numbers. The price tests change standing,
 * difficulty or port event in the shared game_state and read the two price functions, which need
 * no ship. The trade tests first fit out a ship with crew, then trade single units or runs and
 * compare the purse, the hold, the cargo count, the recorded calls and the ledger lines. The
 * shared fixture is used under an alias, so these tests form a suite of their own but start from
 * the same plain game: 1000 ducats, RAGUSA, NORMAL.
 */
#include "market.h"

#include "rules_fixture.h"
#include "standing.h"
#include "world.h"

namespace {

using MarketTest = RulesTest;

// One standing with the prices expected at each difficulty. The difficulty value itself is the
// index into buy and sell, so the columns must keep the order EASY, NORMAL, HARD.
struct PriceCase {
    int16_t standing;
    int16_t buy[3]; // EASY, NORMAL, HARD
    int16_t sell[3];
};

// At standing 50 and NORMAL the oil costs 9 and sells for 6. Standing 90 lowers the buy price to 7
// but leaves the sell price at 6, while standing 25 worsens both, to 11 and 5. At standing 10 the
// three sell prices meet at 4.
TEST_F(MarketTest, OliveOilInVeniceByStandingAndDifficulty) {
    const PriceCase cases[] = {
        {50, {8, 9, 10}, {7, 6, 5}},
        {90, {6, 7, 8}, {7, 6, 5}},
        {25, {10, 11, 12}, {6, 5, 5}},
        {10, {11, 12, 13}, {4, 4, 4}},
    };
    for (const PriceCase& c : cases) {
        // The ship's own port stays RAGUSA, so these numbers hold only if the standing of the port
        // passed in is used.
        game_state.standing[PORT_VENICE] = c.standing;
        for (Difficulty d = 0; d < 3; ++d) {
            game_state.difficulty = d;
            EXPECT_EQ(buy_price(PORT_VENICE, GOOD_OLIVE_OIL), c.buy[d])
                << "standing " << c.standing << " difficulty " << d;
            EXPECT_EQ(sell_price(PORT_VENICE, GOOD_OLIVE_OIL), c.sell[d])
                << "standing " << c.standing << " difficulty " << d;
        }
    }
}

// Standing falls into five bands: 85 and up, 70 to 84, 31 to 69, 16 to 30, and 15 and below. The
// rows stand on both sides of each edge. Passing 85 moves only the sell price, from 9 to 10,
// because the buy price is already 11 from 70 up.
TEST_F(MarketTest, BandEdgesBelongToTheOuterBands) {
    // SILK in RAGUSA, base 13 (sell base 9), NORMAL.
    const int16_t cases[][3] = {
        // standing, buy, sell
        {100, 11, 10}, {85, 11, 10}, {84, 11, 9}, {70, 11, 9}, {69, 13, 9},
        {31, 13, 9},   {30, 15, 7},  {16, 15, 7}, {15, 17, 6}, {0, 17, 6},
    };
    for (const auto& c : cases) {
        game_state.standing[PORT_RAGUSA] = c[0];
        EXPECT_EQ(buy_price(PORT_RAGUSA, GOOD_SILK), c[1]) << "standing " << c[0];
        EXPECT_EQ(sell_price(PORT_RAGUSA, GOOD_SILK), c[2]) << "standing " << c[0];
    }
}

// The shortage lifts FOOD from 4 to 6 for buying and from 3 to 4 for selling. WATER in the same
// port and FOOD in SPLIT keep their plain prices, so the event is tied to both a good and a port.
TEST_F(MarketTest, ShortageRaisesBothPricesOfThatGoodOnly) {
    EXPECT_EQ(buy_price(PORT_RAGUSA, GOOD_FOOD), 4);
    EXPECT_EQ(sell_price(PORT_RAGUSA, GOOD_FOOD), 3);
    start_event(PORT_RAGUSA, EVENT_FOOD_SHORTAGE);
    EXPECT_EQ(buy_price(PORT_RAGUSA, GOOD_FOOD), 6);
    EXPECT_EQ(sell_price(PORT_RAGUSA, GOOD_FOOD), 4);
    EXPECT_EQ(buy_price(PORT_RAGUSA, GOOD_WATER), 2);
    EXPECT_EQ(buy_price(PORT_SPLIT, GOOD_FOOD), 4);
}

// The cases share one port with no reset between them, so each event has to replace the one
// before. FOOD sells for 4 in the food shortage and is back at 3 in the water shortage that
// follows.
TEST_F(MarketTest, SellEventsByGood) {
    // RAGUSA, NORMAL, standing 50: plain sell prices FOOD 3, SILK 9.
    const struct {
        PortEventType event;
        GoodId good;
        int16_t sell;
    } cases[] = {
        {EVENT_FOOD_SHORTAGE, GOOD_FOOD, 4},     {EVENT_FOOD_SHORTAGE, GOOD_SILK, 9},
        {EVENT_WATER_SHORTAGE, GOOD_FOOD, 3},    {EVENT_GOOD_MARKET, GOOD_SILK, 10},
        {EVENT_GOOD_MARKET, GOOD_FOOD, 3},       {EVENT_MERCHANT_FESTIVAL, GOOD_SILK, 11},
        {EVENT_MERCHANT_FESTIVAL, GOOD_FOOD, 3}, {EVENT_DOCK_STRIKE, GOOD_SILK, 9},
    };
    for (const auto& c : cases) {
        start_event(PORT_RAGUSA, c.event);
        EXPECT_EQ(sell_price(PORT_RAGUSA, c.good), c.sell) << "event " << c.event;
        // SILK costs 13 throughout, so the good market and the festival raise only what the port
        // pays for it, to 10 and 11.
        EXPECT_EQ(buy_price(PORT_RAGUSA, GOOD_SILK), 13) << "event " << c.event;
    }
}

// The third argument is the hours the event has left. With 0 the prices are the plain 4 and 3
// instead of the shortage's 6 and 4.
TEST_F(MarketTest, AnEventWithNoHoursLeftNoLongerCounts) {
    start_event(PORT_RAGUSA, EVENT_FOOD_SHORTAGE, 0);
    EXPECT_EQ(buy_price(PORT_RAGUSA, GOOD_FOOD), 4);
    EXPECT_EQ(sell_price(PORT_RAGUSA, GOOD_FOOD), 3);
}

TEST_F(MarketTest, PricesNeverFallBelowOne) {
    // WATER at base 2 sells for 1 at every standing and difficulty.
    for (int16_t standing : {0, 15, 30, 50, 70, 85, 100}) {
        game_state.standing[PORT_RAGUSA] = standing;
        for (Difficulty d = 0; d < 3; ++d) {
            game_state.difficulty = d;
            EXPECT_EQ(sell_price(PORT_RAGUSA, GOOD_WATER), 1) << standing << " " << d;
            // The buy price varies with standing and difficulty, so only its lower limit is
            // checked here.
            EXPECT_GE(buy_price(PORT_RAGUSA, GOOD_WATER), 1);
        }
    }
}

// The expected prices are read from RAGUSA itself, not written as numbers, so the test holds for
// whatever FOOD costs there at standing 90. Port 8 is the first index past the eight ports.
TEST_F(MarketTest, OutOfRangeIndexesFallBackToRagusaFood) {
    game_state.standing[PORT_RAGUSA] = 90;
    const int16_t buy = buy_price(PORT_RAGUSA, GOOD_FOOD);
    const int16_t sell = sell_price(PORT_RAGUSA, GOOD_FOOD);
    EXPECT_EQ(buy_price(99, 99), buy);
    EXPECT_EQ(buy_price(-1, -1), buy);
    EXPECT_EQ(sell_price(8, 6), sell);
}

TEST_F(MarketTest, ResettingTheHoldEmptiesIt) {
    // SetUp resets the hold as well and so moves this counter, which is why the test compares with
    // a count taken just before its own reset.
    const uint32_t resets = hold_resets(); // the market screen selects FOOD again
    game_state.hold[3] = 7;
    reset_hold();
    EXPECT_EQ(hold_resets(), resets + 1);
    EXPECT_EQ(game_state.hold[3], 0);
}

// A purchase plays its sound before it shows its message, and it writes to the ledger but not to
// the logbook. The purse may fall to exactly 0.
TEST_F(MarketTest, BuyingOneUnit) {
    give_ship(0, 3);
    game_state.ducats = 13; // exactly the price
    ASSERT_EQ(buy_unit(GOOD_SILK), 1);
    EXPECT_EQ(game_state.ducats, 0);
    EXPECT_EQ(game_state.hold[GOOD_SILK], 1);
    EXPECT_EQ(game_state.cargo_used, 1);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(COINOUT),
                                  message_call(MSG_STANDARD, "MARKET", "BOUGHT SILK"),
                              }));
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "-13 BOUGHT SILK"});
    EXPECT_TRUE(log_lines().empty());
}

// The reverse of a purchase: the unit leaves both the hold entry and the cargo count, and the 3
// ducats paid appear in the purse and in the ledger.
TEST_F(MarketTest, SellingOneUnit) {
    give_ship(0, 3);
    game_state.hold[GOOD_OLIVE_OIL] = 1;
    game_state.cargo_used = 1;
    ASSERT_EQ(sell_unit(GOOD_OLIVE_OIL), 1);
    EXPECT_EQ(game_state.ducats, 1003);
    EXPECT_EQ(game_state.hold[GOOD_OLIVE_OIL], 0);
    EXPECT_EQ(game_state.cargo_used, 0);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(COININ),
                                  message_call(MSG_STANDARD, "MARKET", "SOLD OLIVE OIL"),
                              }));
    EXPECT_EQ(ledger_lines(), std::vector<std::string>{TODAY + "+3 SOLD OLIVE OIL"});
}

// The hold entry and the cargo count are separate fields and can disagree. The sale goes by the
// hold entry, which drops from 2 to 1, while the count stays at 0 instead of going to -1.
TEST_F(MarketTest, SaleWithNoCargoCountedStillPays) {
    give_ship(0, 3);
    game_state.hold[GOOD_FOOD] = 2;
    game_state.cargo_used = 0;
    ASSERT_EQ(sell_unit(GOOD_FOOD), 1);
    EXPECT_EQ(game_state.cargo_used, 0);
    EXPECT_EQ(game_state.hold[GOOD_FOOD], 1);
}

// SILK sells for 9, so 32760 would become 32769, more than int16_t holds. The purse stops at
// 32767, and a second sale from that limit still succeeds and uses up its unit.
TEST_F(MarketTest, SaleIntoAFullPurseSaturates) {
    give_ship(0, 3);
    game_state.hold[GOOD_SILK] = 2;
    game_state.cargo_used = 2;
    game_state.ducats = 32760;
    ASSERT_EQ(sell_unit(GOOD_SILK), 1);
    EXPECT_EQ(game_state.ducats, 32767);
    ASSERT_EQ(sell_unit(GOOD_SILK), 1);
    EXPECT_EQ(game_state.ducats, 32767);
}

int16_t buy_food() {
    return buy_unit(GOOD_FOOD);
}

int16_t sell_food() {
    return sell_unit(GOOD_FOOD);
}

// Both members are plain function pointers, so the lambdas in the table can capture nothing. They
// can still call give_ship because it is static, and the goods are bound by the two small
// functions above.
struct RefusalCase {
    const char* name;
    void (*prepare)();
    int16_t (*action)();
    const char* line;
};

// Each case breaks one condition and leaves the others met, unless it tests which refusal comes
// first. The sales without ship or crew therefore have a unit in the hold, so that missing goods
// cannot be the cause.
TEST_F(MarketTest, RefusalsChangeNothing) {
    const RefusalCase cases[] = {
        {"buy without ship", [] {}, buy_food, "YOU NEED A SHIP FIRST"},
        {"sell without ship", [] { game_state.hold[0] = 1; }, sell_food, "YOU NEED A SHIP FIRST"},
        {"buy without crew", [] { give_ship(0, 0); }, buy_food, "YOU NEED A CREW FIRST"},
        {"sell without crew",
         [] {
             give_ship(0, 0);
             game_state.hold[0] = 1;
         },
         sell_food, "YOU NEED A CREW FIRST"},
        {"one ducat short",
         [] {
             give_ship(0, 2);
             // FOOD costs 4 here.
             game_state.ducats = 3;
         },
         buy_food, "NOT ENOUGH DUCATS"},
        {"no money beats no space",
         [] {
             give_ship(0, 2);
             game_state.ducats = 0;
             // The small boat holds 20, so money and space are both lacking and the line shown
             // tells which is checked first.
             game_state.cargo_used = 20;
         },
         buy_food, "NOT ENOUGH DUCATS"},
        {"hold full of contract cargo",
         [] {
             give_ship(0, 2);
             game_state.cargo_used = 20;
         },
         buy_food, "NO CARGO SPACE"},
        {"contract cargo cannot be sold",
         [] {
             give_ship(0, 2);
             // Contract cargo counts in cargo_used but has no hold entry, so ten units aboard
             // still leave nothing to sell.
             game_state.cargo_used = 10;
         },
         sell_food, "NONE ON SHIP"},
        {"negative hold entry",
         [] {
             give_ship(0, 2);
             game_state.hold[0] = -4;
         },
         sell_food, "NONE ON SHIP"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        expect_refused(c.prepare, c.action, {message_call(MSG_STANDARD, "MARKET", c.line)});
    }
}

// Each of the ten units has its own sound and its own ledger line, but the message comes once,
// after the last sound.
TEST_F(MarketTest, ARunTradesUnitByUnitAndShowsOneBoxAtTheEnd) {
    give_ship(0, 3);
    EXPECT_EQ(buy_units(GOOD_SILK, 10), 10);
    EXPECT_EQ(game_state.ducats, 1000 - 10 * 13);
    EXPECT_EQ(game_state.hold[GOOD_SILK], 10);
    EXPECT_EQ(game_state.cargo_used, 10);
    std::vector<RecordedCall> calls(10, effect_call(COINOUT));
    calls.push_back(message_call(MSG_STANDARD, "MARKET", "BOUGHT SILK"));
    EXPECT_EQ(recorded_calls, calls);
    EXPECT_EQ(ledger_lines(), std::vector<std::string>(10, TODAY + "-13 BOUGHT SILK"));
}

// The number traded also fixes how many sounds and ledger lines the run must leave behind.
struct RunCase {
    const char* name;
    void (*prepare)();
    int16_t (*run)();
    int16_t traded;
    SoundEffect sound;
    const char* line;
};

// Units traded before the refusal stay traded, and the refusal's message takes the place of the
// closing one. With 17 of 20 places used, three units fit. With 38 ducats, two units at 13 leave
// 12, one short of a third.
TEST_F(MarketTest, ARunStopsAtTheFirstRefusalAndShowsOnlyThat) {
    const RunCase cases[] = {
        {"the hold fills", [] { game_state.cargo_used = 17; },
         [] { return buy_units(GOOD_SILK, INT16_MAX); }, 3, COINOUT, "NO CARGO SPACE"},
        {"the purse runs out", [] { game_state.ducats = 38; },
         [] { return buy_units(GOOD_SILK, 10); }, 2, COINOUT, "NOT ENOUGH DUCATS"},
        {"the goods run out",
         [] {
             game_state.hold[GOOD_WINE] = 4;
             game_state.cargo_used = 4;
         },
         [] { return sell_units(GOOD_WINE, 10); }, 4, COININ, "NONE ON SHIP"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a fresh game, because the trades, calls and ledger lines of the case
        // before would otherwise be counted again.
        SetUp();
        give_ship(0, 3);
        c.prepare();
        EXPECT_EQ(c.run(), c.traded);
        std::vector<RecordedCall> calls(static_cast<size_t>(c.traded), effect_call(c.sound));
        calls.push_back(message_call(MSG_STANDARD, "MARKET", c.line));
        EXPECT_EQ(recorded_calls, calls);
        EXPECT_EQ(ledger_lines().size(), static_cast<size_t>(c.traded));
    }
}

// The space check belongs to buying alone. One unit of WINE is sold out of a full 20, which leaves
// 19.
TEST_F(MarketTest, SellingStillWorksWithAFullHold) {
    give_ship(0, 2);
    game_state.hold[GOOD_WINE] = 1;
    game_state.cargo_used = 20;
    EXPECT_EQ(sell_unit(GOOD_WINE), 1);
    EXPECT_EQ(game_state.cargo_used, 19);
}

// Port 99 does not block the trade: SILK costs 13, the same as in RAGUSA.
TEST_F(MarketTest, DamagedPortStillTradesAtPortZeroPrices) {
    give_ship(0, 2);
    game_state.port = 99;
    ASSERT_EQ(buy_unit(GOOD_SILK), 1);
    EXPECT_EQ(game_state.ducats, 1000 - 13);
}

} // namespace
