#include <gtest/gtest.h>

#include <string>

#include "game/records/logbook.h"
#include "game/state/clock.h"
#include "game/state/game_state.h"
#include "game/state/world.h"

namespace {

struct ScaleCase {
    int16_t value;
    int16_t pct;
    int16_t expected;
};

TEST(ScalePctTest, RoundsHalvesUpAndStaysWithinLimits) {
    const ScaleCase cases[] = {
        {0, 100, 0},     {-5, 100, 0},          {1, 50, 1},   {2, 125, 3},
        {3, 150, 5},     {400, 10000, 32000},   {10, 0, 1},   {10, -40, 1},
        {100, 100, 100}, {32767, 32767, 32000}, {20, 80, 16}, {25, 125, 31},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(scale_pct(c.value, c.pct), c.expected) << c.value << " at " << c.pct;
    }
}

struct ChangeCase {
    Difficulty difficulty;
    int16_t delta;
    int16_t expected;
};

TEST(ScaleStandingChangeTest, GainsAndLossesByDifficulty) {
    const ChangeCase cases[] = {
        {DIFFICULTY_HARD, -5, -8},
        {DIFFICULTY_HARD, 1, 1},
        {DIFFICULTY_HARD, -1, -2},
        {DIFFICULTY_HARD, -4, -6},
        {DIFFICULTY_HARD, 3, 2},
        {DIFFICULTY_EASY, 1, 1},
        {DIFFICULTY_EASY, 3, 4},
        {DIFFICULTY_EASY, -4, -3},
        {DIFFICULTY_NORMAL, 3, 3},
        {DIFFICULTY_NORMAL, 0, 0},
        {DIFFICULTY_HARD, INT16_MIN, -32000},
    };
    for (const ChangeCase& c : cases) {
        game_state.difficulty = c.difficulty;
        EXPECT_EQ(scale_standing_change(c.delta), c.expected)
            << c.delta << " on " << difficulty_name(c.difficulty);
    }
}

TEST(DifficultyModifierTest, DamagedDifficultyReadsNormal) {
    const struct {
        Difficulty difficulty;
        int16_t hardship_of_10;
        int16_t min_morale;
    } cases[] = {
        {DIFFICULTY_EASY, 8, 25},
        {DIFFICULTY_NORMAL, 10, 30},
        {DIFFICULTY_HARD, 13, 35},
        {-1, 10, 30},
        {3, 10, 30},
        {INT16_MAX, 10, 30},
    };
    for (const auto& c : cases) {
        game_state.difficulty = c.difficulty;
        EXPECT_EQ(scale_hardship(10), c.hardship_of_10) << c.difficulty;
        EXPECT_EQ(int16_t{min_work_morale}, c.min_morale) << c.difficulty;
    }
    EXPECT_EQ(contract_deadline_bonus.value_for(DIFFICULTY_HARD), -5);
    EXPECT_EQ(storm_chance_offset.value_for(DIFFICULTY_EASY), -10);
}

TEST(RandomRangeTest, StaysInRangeAndTakesOneValue) {
    seed_random(1234);
    bool seen_lo = false;
    bool seen_hi = false;
    for (int i = 0; i < 2000; ++i) {
        int16_t r = random_range(24, 48);
        ASSERT_GE(r, 24);
        ASSERT_LE(r, 48);
        seen_lo |= r == 24;
        seen_hi |= r == 48;
        EXPECT_EQ(random_range(5, 5), 5);
        EXPECT_EQ(random_range(7, 3), 7);
        EXPECT_EQ(random_range(INT16_MIN, INT16_MAX), INT16_MIN);
    }
    EXPECT_TRUE(seen_lo);
    EXPECT_TRUE(seen_hi);

    // Exactly one generator value per drawn range, none for an empty or overflowing one.
    seed_random(77);
    random_range(0, 9);
    random_range(7, 3);
    random_range(INT16_MIN, INT16_MAX);
    int16_t after = next_random();
    seed_random(77);
    next_random();
    EXPECT_EQ(next_random(), after);

    for (int i = 0; i < 1000; ++i) {
        int16_t r = next_random();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(CalendarTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(is_leap_year(1488));
    EXPECT_FALSE(is_leap_year(1487));
    EXPECT_FALSE(is_leap_year(1500));
    EXPECT_TRUE(is_leap_year(1600));
    EXPECT_EQ(days_in_month(2, 1488), 29);
    EXPECT_EQ(days_in_month(2, 1500), 28);
    EXPECT_EQ(days_in_month(1, 1487), 31);
    EXPECT_EQ(days_in_month(8, 1487), 31);
    EXPECT_EQ(days_in_month(11, 1487), 30);
    EXPECT_EQ(days_in_month(0, 1487), 30);
    EXPECT_EQ(days_in_month(13, 1487), 30);
}

// A paid crew with plenty of provisions: each daily upkeep books one "CREW WAGES" line.
class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game_state = GameState{};
        game_state.difficulty = DIFFICULTY_NORMAL;
        game_state.has_ship = 1;
        game_state.ship_type = 0;
        game_state.crew_capacity = 20;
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

    static int upkeeps() {
        int n = 0;
        for (int16_t i = 0; i < game_state.ledger_count; ++i) {
            n += std::string(ledger_entry(i)).find("CREW WAGES") != std::string::npos;
        }
        return n;
    }
};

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

TEST_F(ClockTest, UpkeepRunsOnceAtMidnightDatedTheNewDay) {
    set_time(31, 12, 1487, 23);
    advance_hours(1);
    EXPECT_EQ(upkeeps(), 1);
    EXPECT_STREQ(ledger_entry(0), "01.01.1488 -20 CREW WAGES");
    EXPECT_EQ(game_state.ducats, 10000 - 20);
}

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
    EXPECT_EQ(game_state.contract_hours, 5 + 31);
}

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
    advance_hours(5);
    EXPECT_EQ(game_state.wages_unpaid, 1);
}

} // namespace
