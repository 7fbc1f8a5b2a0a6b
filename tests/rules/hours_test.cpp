/*
 * Tests advance_hours, which moves the date and hour, runs the daily upkeep at each midnight and
 * counts the hours of an active contract. The tests set a time, advance it and compare the
 * formatted date with the wage lines in the ledger, which serve as a count of upkeeps. The clock
 * works on the global game_state, so a case that counts those lines needs a fresh setup first.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_state.h"
#include "hours.h"
#include "logbook.h"
#include "world.h"

namespace {

// A paid crew with plenty of provisions: each daily upkeep books one "CREW WAGES" line.
class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_state = GameState{};
        game_state.difficulty = DIFFICULTY_NORMAL;
        game_state.has_ship = 1;
        game_state.ship_type = 0;
        game_state.crew_capacity = 20;
        // Ten sailors at wage 2 cost 20 ducats a day and eat 2 units each of food and water, so
        // money and provisions far outlast the few days tested here.
        game_state.crew = 10;
        game_state.wage = 2;
        game_state.morale = 75;
        game_state.ducats = 10000;
        game_state.hold[GOOD_FOOD] = 100;
        game_state.hold[GOOD_WATER] = 100;
        game_state.cargo_capacity = 300;
        game_state.cargo_used = 200;
        game_state.contract_from = -1;
        game_state.contract_to = -1;
        clear_logbook();
        clear_ledger();
    }

    static void set_time(int16_t day, int16_t month, int16_t year, int16_t hour) {
        game_state.day = day;
        game_state.month = month;
        game_state.year = year;
        game_state.hour = hour;
    }

    static std::string date_time() {
        char text[32];
        std::snprintf(text, sizeof text, "%02d.%02d.%d %02d:00", game_state.day, game_state.month,
                      game_state.year, game_state.hour);
        return text;
    }

    // Only wages paid in full are found this way, since a partial payment is booked under another
    // text. The count is therefore valid only while the purse covers the bill.
    static int upkeeps() {
        int n = 0;
        for (int16_t i = 0; i < game_state.ledger_count; ++i) {
            n += std::string(ledger_entry(i)).find("CREW WAGES") != std::string::npos;
        }
        return n;
    }
};

// Covers months of 28, 29, 30 and 31 days and the change of year. 1488 is divisible by 4 and has a
// 29 February; 1487 has none.
TEST_F(ClockTest, MidnightRollsTheCalendar) {
    const struct {
        int16_t day, month, year;
        const char* after;
    } cases[] = {
        {28, 2, 1487, "01.03.1487 00:00"}, {28, 2, 1488, "29.02.1488 00:00"},
        {29, 2, 1488, "01.03.1488 00:00"}, {30, 4, 1487, "01.05.1487 00:00"},
        {30, 5, 1487, "31.05.1487 00:00"}, {31, 12, 1487, "01.01.1488 00:00"},
    };
    for (const auto& c : cases) {
        set_time(c.day, c.month, c.year, 23);
        advance_hours(1);
        EXPECT_EQ(date_time(), c.after);
    }
}

// The calendar moves before the upkeep runs, so the wages carry the date of the new day, here even
// of the new year.
TEST_F(ClockTest, UpkeepRunsOnceAtMidnightDatedTheNewDay) {
    set_time(31, 12, 1487, 23);
    advance_hours(1);
    EXPECT_EQ(upkeeps(), 1);
    EXPECT_STREQ(ledger_entry(0), "01.01.1488 -20 CREW WAGES");
    EXPECT_EQ(game_state.ducats, 10000 - 20);
}

// Zero or a negative number of hours still passes one hour, so 8:00 becomes 9:00. An upkeep
// belongs to each midnight reached, not to each 24 hours: 23:00 + 25 reaches two, while a start at
// 0:00 does not count as one, so + 24 reaches one.
TEST_F(ClockTest, HoursPassedAndMidnightsCrossed) {
    const struct {
        int16_t start_hour;
        int16_t n;
        const char* after;
        int upkeeps;
    } cases[] = {
        {8, 0, "12.05.1487 09:00", 0},   {8, -3, "12.05.1487 09:00", 0},
        {8, 1, "12.05.1487 09:00", 0},   {8, 30, "13.05.1487 14:00", 1},
        {23, 25, "14.05.1487 00:00", 2}, {0, 24, "13.05.1487 00:00", 1},
        {8, 15, "12.05.1487 23:00", 0},
    };
    for (const auto& c : cases) {
        // Empties the ledger, so that upkeeps() counts this case alone.
        SetUp();
        set_time(12, 5, 1487, c.start_hour);
        advance_hours(c.n);
        EXPECT_EQ(date_time(), c.after) << c.start_hour << " + " << c.n;
        EXPECT_EQ(upkeeps(), c.upkeeps) << c.start_hour << " + " << c.n;
    }
}

TEST_F(ClockTest, ContractHoursCountOnlyWhileActive) {
    set_time(12, 5, 1487, 20);
    advance_hours(30);
    EXPECT_EQ(game_state.contract_hours, 0);

    game_state.contract_active = 1;
    game_state.contract_from = PORT_RAGUSA;
    game_state.contract_to = PORT_SPLIT;
    game_state.contract_hours = 5;
    advance_hours(30);
    advance_hours(0);
    // The call with 0 hours counts as one hour here too: 30 + 1 = 31.
    EXPECT_EQ(game_state.contract_hours, 5 + 31);
}

// Values left from before are cleared when the advance begins, even if no midnight follows.
TEST_F(ClockTest, TroubleFieldsDescribeOnlyTheLatestAdvance) {
    game_state.wages_unpaid = 1;
    game_state.supply_shortage = 3;
    game_state.deserters = 2;
    set_time(12, 5, 1487, 8);
    advance_hours(1);
    EXPECT_EQ(game_state.wages_unpaid, 0);
    EXPECT_EQ(game_state.supply_shortage, 0);
    EXPECT_EQ(game_state.deserters, 0);

    // Unpaid wages at a midnight stay recorded after the rest of the hours.
    game_state.ducats = 0;
    set_time(12, 5, 1487, 23);
    // Midnight comes in the first of the five hours; the other four must not clear the field.
    advance_hours(5);
    EXPECT_EQ(game_state.wages_unpaid, 1);
}

} // namespace
