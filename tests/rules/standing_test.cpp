/*
 * Checks the rules for port standing and for the timed events that run in ports. The tests set up
 * the global game_state directly or through calls such as start_event, then compare return values,
 * stored fields, logbook entries and recorded effects and messages. That state outlives a test, so
 * the fixture rebuilds it before each one, on NORMAL difficulty. Random rolls are made repeatable
 * by finding a seed whose first draws have the wanted values and seeding again just before the
 * call under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "clock.h"
#include "feedback_recorder.h"
#include "game_state.h"
#include "hours.h"
#include "logbook.h"
#include "standing.h"
#include "state_helpers.h"
#include "world.h"

namespace {

class StandingTest : public ::testing::Test {
  protected:
    // Replacing game_state has to come first: done later, it would wipe the date and the standings
    // that reset_standing stores. The fixed date supplies the "12.05.1487" at the start of the
    // expected log lines. Tests that loop over cases with logged changes call this again for each
    // case.
    void SetUp() override {
        game_state = GameState{};
        game_state.difficulty = DIFFICULTY_NORMAL;
        game_state.day = 12;
        game_state.month = 5;
        game_state.year = 1487;
        reset_standing();
        clear_port_events();
        clear_logbook();
        clear_recorded_calls();
    }
};

TEST_F(StandingTest, LabelBoundaries) {
    // Each label is probed at the ends of its band, so 84 is still TRUSTED while 85 is HONOURED.
    // 101 and -1 lie outside 0 to 100 and are read as 50, which lands in NEUTRAL.
    const struct {
        int16_t standing;
        const char* label;
    } cases[] = {
        {100, "HONOURED"},  {85, "HONOURED"},  {84, "TRUSTED"},  {70, "TRUSTED"},
        {69, "NEUTRAL"},    {45, "NEUTRAL"},   {44, "DOUBTFUL"}, {30, "DOUBTFUL"},
        {29, "DISTRUSTED"}, {0, "DISTRUSTED"}, {101, "NEUTRAL"}, {-1, "NEUTRAL"},
    };
    for (const auto& c : cases) {
        game_state.standing[PORT_VENICE] = c.standing;
        EXPECT_STREQ(standing_label(PORT_VENICE), c.label) << c.standing;
    }
}

TEST_F(StandingTest, DamagedValuesReadAndValidateAsFifty) {
    game_state.standing[0] = 101;
    game_state.standing[1] = -1;
    game_state.standing[2] = 0;
    game_state.standing[3] = 100;
    EXPECT_EQ(standing_of(0), 50);
    EXPECT_EQ(standing_of(1), 50);
    // 0 is a legal standing and must not be mistaken for damage. The indexes 8 and -1 name no port
    // and also give 50, so callers get a usable value for a bad port.
    EXPECT_EQ(standing_of(2), 0);
    EXPECT_EQ(standing_of(8), 50);
    EXPECT_EQ(standing_of(-1), 50);
    // Validation writes the 50 back into the stored field, while the legal extremes 0 and 100 stay
    // as they are.
    validate_standing();
    EXPECT_EQ(game_state.standing[0], 50);
    EXPECT_EQ(game_state.standing[1], 50);
    EXPECT_EQ(game_state.standing[2], 0);
    EXPECT_EQ(game_state.standing[3], 100);
}

TEST_F(StandingTest, ContractOutcomesByDifficulty) {
    // Deltas are scaled by difficulty before they are added to the starting 50. On HARD a loss of
    // 4 becomes 6 (50 to 44) and a gain of 3 shrinks to 2, while on EASY the same gain grows to 4.
    // A gain of 1 stays 1 on both, and NORMAL applies the deltas unchanged. The log shows the
    // scaled number.
    const struct {
        Difficulty difficulty;
        int16_t origin_delta, destination_delta;
        int16_t origin_after, destination_after;
        const char* origin_log;
        const char* destination_log;
    } cases[] = {
        {DIFFICULTY_HARD, -1, -4, 48, 44, "12.05.1487 STANDING -2 AT RAGUSA",
         "12.05.1487 STANDING -6 AT ATHENS"},
        {DIFFICULTY_HARD, 1, 3, 51, 52, "12.05.1487 STANDING +1 AT RAGUSA",
         "12.05.1487 STANDING +2 AT ATHENS"},
        {DIFFICULTY_EASY, 1, 3, 51, 54, "12.05.1487 STANDING +1 AT RAGUSA",
         "12.05.1487 STANDING +4 AT ATHENS"},
        {DIFFICULTY_NORMAL, -2, -5, 48, 45, "12.05.1487 STANDING -2 AT RAGUSA",
         "12.05.1487 STANDING -5 AT ATHENS"},
    };
    for (const auto& c : cases) {
        // Without a fresh start, standings and log entries from the previous case would add up.
        // The reset also puts the difficulty back to NORMAL, so the case's own difficulty must be
        // set after it.
        SetUp();
        game_state.difficulty = c.difficulty;
        adjust_standing(PORT_RAGUSA, c.origin_delta);
        adjust_standing(PORT_ATHENS, c.destination_delta);
        EXPECT_EQ(game_state.standing[PORT_RAGUSA], c.origin_after);
        EXPECT_EQ(game_state.standing[PORT_ATHENS], c.destination_after);
        ASSERT_EQ(game_state.log_count, 2);
        EXPECT_STREQ(logbook_entry(0), c.origin_log);
        EXPECT_STREQ(logbook_entry(1), c.destination_log);
    }
}

TEST_F(StandingTest, ClampedChangesLogWhatReallyChanged) {
    game_state.standing[PORT_SPLIT] = 99;
    // 99 + 3 would be 102; the result stops at 100 and the log records the +1 that took effect,
    // not the requested +3.
    adjust_standing(PORT_SPLIT, 3);
    EXPECT_EQ(game_state.standing[PORT_SPLIT], 100);
    EXPECT_STREQ(logbook_entry(0), "12.05.1487 STANDING +1 AT SPLIT");

    // None of these five calls may add a log entry: the first is already at 100, ZADAR is already
    // at 0, a delta of 0 changes nothing, and 8 and -1 are not ports. The count therefore stays at
    // the one entry made above.
    adjust_standing(PORT_SPLIT, 3);
    game_state.standing[PORT_ZADAR] = 0;
    adjust_standing(PORT_ZADAR, -4);
    adjust_standing(PORT_ZADAR, 0);
    adjust_standing(8, 3);
    adjust_standing(-1, -3);
    EXPECT_EQ(game_state.log_count, 1);
    EXPECT_EQ(game_state.standing[PORT_ZADAR], 0);

    // A damaged stored value counts as 50 before the change.
    game_state.standing[PORT_GENOA] = 300;
    adjust_standing(PORT_GENOA, 3);
    EXPECT_EQ(game_state.standing[PORT_GENOA], 53);
}

TEST_F(StandingTest, EventRunsItsHoursThenClears) {
    start_event(PORT_NAPLES, EVENT_DOCK_STRIKE, 24);
    game_state.hour = 8;
    // 24 - 23 leaves 1 hour, and an event in its last hour still counts as active. The next hour
    // brings it to 0 and clears the type together with the hours.
    advance_hours(23);
    EXPECT_EQ(port_event_active(PORT_NAPLES), 1);
    EXPECT_EQ(game_state.port_event_hours[PORT_NAPLES], 1);
    advance_hours(1);
    EXPECT_EQ(port_event_active(PORT_NAPLES), 0);
    EXPECT_EQ(game_state.port_event[PORT_NAPLES], EVENT_NONE);
    EXPECT_EQ(game_state.port_event_hours[PORT_NAPLES], 0);

    // A type left with 0 hours is not running and is left alone by the countdown.
    start_event(PORT_GENOA, EVENT_GOOD_MARKET, 0);
    tick_port_events();
    EXPECT_EQ(port_event_active(PORT_GENOA), 0);
    EXPECT_EQ(game_state.port_event[PORT_GENOA], EVENT_GOOD_MARKET);
    EXPECT_EQ(port_event_active(8), 0);
}

TEST_F(StandingTest, ValidateRepairsEvents) {
    // One row per port, because the loops below index the table by port number; a new port needs a
    // new row. Types 1 to 8 with positive hours survive. An unknown type, negative hours, a type
    // without hours or hours without a type resets both fields to 0.
    const struct {
        int16_t type, hours, type_after, hours_after;
    } cases[] = {
        {3, 10, 3, 10}, {9, 10, 0, 0}, {-1, 10, 0, 0}, {4, -5, 0, 0},
        {0, 12, 0, 0},  {6, 0, 0, 0},  {8, 48, 8, 48}, {0, 0, 0, 0},
    };
    for (int p = 0; p < PORT_COUNT; ++p) {
        start_event(static_cast<PortId>(p), cases[p].type, cases[p].hours);
    }
    validate_port_events();
    for (int p = 0; p < PORT_COUNT; ++p) {
        EXPECT_EQ(game_state.port_event[p], cases[p].type_after) << p;
        EXPECT_EQ(game_state.port_event_hours[p], cases[p].hours_after) << p;
    }
}

TEST_F(StandingTest, EventNamesAndTexts) {
    EXPECT_STREQ(event_name(EVENT_MERCHANT_FESTIVAL), "MERCHANT FESTIVAL");
    EXPECT_STREQ(event_effect_text(EVENT_MERCHANT_FESTIVAL), "TRADE GOODS SELL HIGH");
    EXPECT_STREQ(event_name(EVENT_SICKNESS_IN_PORT), "SICKNESS IN PORT");
    EXPECT_STREQ(event_effect_text(EVENT_CALM_SEAS), "STORM RISK LOWER");
    // 0 means no event, 9 is one past the last type, and the negative values must not be used as
    // an index. Each gives the same harmless pair of texts.
    for (int16_t bad : {int16_t{0}, int16_t{9}, int16_t{-1}, int16_t{INT16_MIN}}) {
        EXPECT_STREQ(event_name(bad), "NO EVENT");
        EXPECT_STREQ(event_effect_text(bad), "");
    }
}

TEST_F(StandingTest, RollStartsALoggedEventFromThreeDraws) {
    // The predicate covers only the first draw, which decides whether an event starts at all. The
    // type and length may be anything, so they are read from the same sequence below.
    const uint16_t seed = seed_so_that([] { return next_random() % 100 < 20; });
    seed_random(seed);
    // The draws must be repeated in the order the roll makes them: chance, type (1 to 8), then
    // length (24 to 48 hours). The fourth value is kept to prove that the roll consumed exactly
    // three.
    next_random();
    auto type = static_cast<PortEventType>(next_random() % 8 + 1);
    int16_t hours = static_cast<int16_t>(24 + next_random() % 25);
    int16_t following = next_random();

    seed_random(seed);
    EXPECT_EQ(roll_port_event(PORT_ATHENS), 1);
    EXPECT_EQ(game_state.port_event[PORT_ATHENS], type);
    EXPECT_EQ(game_state.port_event_hours[PORT_ATHENS], hours);
    EXPECT_EQ(next_random(), following);
    ASSERT_EQ(game_state.log_count, 1);
    EXPECT_EQ(std::string(logbook_entry(0)), std::string("12.05.1487 ATHENS: ") + event_name(type));
    // Rolling only stores and logs the event. Telling the player is left to show_port_news.
    EXPECT_TRUE(recorded_calls.empty());
}

TEST_F(StandingTest, RollMissesWithOneDrawAndNeverStacks) {
    // NORMAL chance is 20: a first value of 20 modulo 100 or more starts nothing.
    const uint16_t seed = seed_so_that([] { return next_random() % 100 >= 20; });
    seed_random(seed);
    next_random();
    int16_t second = next_random();
    seed_random(seed);
    EXPECT_EQ(roll_port_event(PORT_ATHENS), 0);
    EXPECT_EQ(next_random(), second);

    // With an event already running, or with an invalid port, the roll returns before drawing. The
    // first value of the sequence is therefore still unused after three calls, and the running
    // event keeps its type and its 5 hours.
    start_event(PORT_ATHENS, EVENT_ROUGH_SEAS, 5);
    seed_random(seed);
    int16_t first = next_random();
    seed_random(seed);
    EXPECT_EQ(roll_port_event(PORT_ATHENS), 0);
    EXPECT_EQ(roll_port_event(8), 0);
    EXPECT_EQ(roll_port_event(-2), 0);
    EXPECT_EQ(next_random(), first);
    EXPECT_EQ(game_state.port_event[PORT_ATHENS], EVENT_ROUGH_SEAS);
    EXPECT_EQ(game_state.port_event_hours[PORT_ATHENS], 5);
    EXPECT_EQ(game_state.log_count, 0);
}

TEST_F(StandingTest, RollUsesTheDifficultyChance) {
    // A first value of 22 modulo 100 starts an event on HARD (25) but not on NORMAL (20).
    const uint16_t seed = seed_so_that([] { return next_random() % 100 == 22; });
    seed_random(seed);
    EXPECT_EQ(roll_port_event(PORT_VENICE), 0);
    // The miss on NORMAL left no event behind, so the second roll is not blocked by one. Seeding
    // again gives it the same 22.
    game_state.difficulty = DIFFICULTY_HARD;
    seed_random(seed);
    EXPECT_EQ(roll_port_event(PORT_VENICE), 1);
}

TEST_F(StandingTest, PortNewsSequence) {
    show_port_news(PORT_ZADAR);
    EXPECT_TRUE(recorded_calls.empty());

    start_event(PORT_ZADAR, EVENT_FOOD_SHORTAGE, 31);
    show_port_news(PORT_ZADAR);
    EXPECT_EQ(recorded_calls, (std::vector<RecordedCall>{
                                  effect_call(EVENT),
                                  message_call(MSG_SEA, "FOOD SHORTAGE", "FOOD PRICES RISE"),
                                  message_call(MSG_SEA, "PORT NEWS", "LASTS 31 HOURS"),
                              }));
}

TEST_F(StandingTest, PriceEffects) {
    start_event(PORT_RAGUSA, EVENT_FOOD_SHORTAGE, 10);
    // A shortage raises both prices of its own good: buying 3 costs 5 (one and a half times, 4.5
    // rounded up) and selling brings 4. Water in the same port keeps its price.
    EXPECT_EQ(event_buy_price(PORT_RAGUSA, GOOD_FOOD, 3), 5);
    EXPECT_EQ(event_sell_price(PORT_RAGUSA, GOOD_FOOD, 3), 4);
    EXPECT_EQ(event_buy_price(PORT_RAGUSA, GOOD_WATER, 3), 3);
    EXPECT_EQ(event_sell_price(PORT_RAGUSA, GOOD_WATER, 3), 3);
    // While an event runs, a buying price is at least 1, even for a good the event does not touch.
    EXPECT_EQ(event_buy_price(PORT_RAGUSA, GOOD_WATER, 0), 1);
    // Elsewhere nothing changes, not even a price of 0.
    EXPECT_EQ(event_buy_price(PORT_SPLIT, GOOD_FOOD, 3), 3);
    EXPECT_EQ(event_sell_price(PORT_SPLIT, GOOD_FOOD, 0), 0);

    start_event(PORT_SPLIT, EVENT_WATER_SHORTAGE, 10);
    EXPECT_EQ(event_buy_price(PORT_SPLIT, GOOD_WATER, 2), 3);
    EXPECT_EQ(event_sell_price(PORT_SPLIT, GOOD_WATER, 2), 3);

    start_event(PORT_ZADAR, EVENT_GOOD_MARKET, 10);
    // A good market lifts selling prices only: silk at 20 sells for 23 but still costs 20 to buy.
    EXPECT_EQ(event_sell_price(PORT_ZADAR, GOOD_FOOD, 10), 11);
    EXPECT_EQ(event_sell_price(PORT_ZADAR, GOOD_SILK, 20), 23);
    EXPECT_EQ(event_buy_price(PORT_ZADAR, GOOD_SILK, 20), 20);

    start_event(PORT_GENOA, EVENT_MERCHANT_FESTIVAL, 10);
    // The festival favours trade goods, so wine and oil sell higher while food and water stay at
    // 10.
    EXPECT_EQ(event_sell_price(PORT_GENOA, GOOD_WINE, 10), 12);
    EXPECT_EQ(event_sell_price(PORT_GENOA, GOOD_OLIVE_OIL, 4), 5);
    EXPECT_EQ(event_sell_price(PORT_GENOA, GOOD_FOOD, 10), 10);
    EXPECT_EQ(event_sell_price(PORT_GENOA, GOOD_WATER, 10), 10);

    // Large prices keep to 16 bits instead of wrapping negative.
    EXPECT_EQ(event_buy_price(PORT_RAGUSA, GOOD_FOOD, 32000), INT16_MAX);
}

TEST_F(StandingTest, CostEffects) {
    EXPECT_EQ(event_repair_cost(PORT_NAPLES, 234), 234);
    EXPECT_EQ(event_repair_cost(PORT_NAPLES, 0), 0);
    // A negative repair cost is cut to 0, whereas a rest never costs less than 5.
    EXPECT_EQ(event_repair_cost(PORT_NAPLES, -7), 0);
    EXPECT_EQ(event_rest_cost(PORT_NAPLES, 3), 5);
    EXPECT_EQ(event_rest_cost(PORT_NAPLES, 30), 30);

    start_event(PORT_NAPLES, EVENT_DOCK_STRIKE, 10);
    EXPECT_EQ(event_repair_cost(PORT_NAPLES, 234), 351);
    EXPECT_EQ(event_rest_cost(PORT_NAPLES, 30), 30);

    // Starting this event replaces the strike in the same port, which is why repairs drop back to
    // 234. Rest now costs half as much again (30 to 45), and the minimum of 5 applies after that:
    // 2 would give only 3.
    start_event(PORT_NAPLES, EVENT_SICKNESS_IN_PORT, 10);
    EXPECT_EQ(event_rest_cost(PORT_NAPLES, 30), 45);
    EXPECT_EQ(event_rest_cost(PORT_NAPLES, 2), 5);
    EXPECT_EQ(event_repair_cost(PORT_NAPLES, 234), 234);
}

TEST_F(StandingTest, StormChance) {
    // The base chance is 20 on NORMAL, 10 on EASY and 32 on HARD. Rough seas add 15 (32 to 47) and
    // calm seas take 15 away, stopping at 0 on EASY, where 10 - 15 would be negative. An event
    // with 0 hours has no effect.
    const struct {
        Difficulty difficulty;
        PortEventType type;
        int16_t hours;
        int16_t chance;
    } cases[] = {
        {DIFFICULTY_NORMAL, EVENT_NONE, 0, 20},       {DIFFICULTY_EASY, EVENT_NONE, 0, 10},
        {DIFFICULTY_HARD, EVENT_NONE, 0, 32},         {DIFFICULTY_HARD, EVENT_ROUGH_SEAS, 5, 47},
        {DIFFICULTY_EASY, EVENT_CALM_SEAS, 5, 0},     {DIFFICULTY_NORMAL, EVENT_CALM_SEAS, 5, 5},
        {DIFFICULTY_NORMAL, EVENT_ROUGH_SEAS, 0, 20}, {DIFFICULTY_NORMAL, EVENT_DOCK_STRIKE, 5, 20},
    };
    for (const auto& c : cases) {
        game_state.difficulty = c.difficulty;
        start_event(PORT_ATHENS, c.type, c.hours);
        EXPECT_EQ(storm_chance(PORT_ATHENS), c.chance) << c.difficulty << " " << c.type;
    }
    // An invalid port has no event to look up, so the base chance of the last case's NORMAL
    // difficulty remains.
    EXPECT_EQ(storm_chance(-1), 20);
}

} // namespace
