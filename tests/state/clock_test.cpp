/*
 * Checks percentage scaling, the difficulty settings, the random generator and the calendar,
 * mostly with tables of inputs and exact results. Standing changes, hardship and the morale limit
 * depend on game_state.difficulty, a shared global, so the tests set it before each call. The
 * random tests also share one generator state and seed it first, which makes a sequence
 * repeatable. The calendar checks need no setup.
 */
#include <gtest/gtest.h>

#include <string>

#include "clock.h"
#include "game_state.h"
#include "world.h"

namespace {

struct ScaleCase {
    int16_t value;
    int16_t pct;
    int16_t expected;
};

TEST(ScalePctTest, RoundsHalvesUpAndStaysWithinLimits) {
    // 2 at 125 is 2.5 and becomes 3, while 25 at 125 is 31.25 and becomes 31. A positive value
    // never drops below 1, even at 0 or -40 percent, but zero or less gives 0. 400 at 10000 would
    // be 40000 and stops at 32000.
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
    // Hard makes losses larger and gains smaller, and easy does the reverse. A change of 1 is
    // never lost to rounding, and INT16_MIN, whose positive counterpart does not fit in 16 bits,
    // stops at -32000.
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
        // The braces convert min_work_morale to a plain number here, after the difficulty has been
        // set, so each round reads the value for its own case.
        EXPECT_EQ(int16_t{min_work_morale}, c.min_morale) << c.difficulty;
    }
    // The loop left INT16_MAX in game_state, so these values come from the argument and not from
    // the stored difficulty.
    EXPECT_EQ(contract_deadline_bonus.value_for(DIFFICULTY_HARD), -5);
    EXPECT_EQ(storm_chance_offset.value_for(DIFFICULTY_EASY), -10);
}

TEST(RandomRangeTest, StaysInRangeAndTakesOneValue) {
    seed_random(1234);
    bool seen_lo = false;
    bool seen_hi = false;
    // Both ends belong to the range, so 25 values are possible, and 2000 draws from a fixed seed
    // must meet 24 and 48.
    for (int i = 0; i < 2000; ++i) {
        int16_t r = random_range(24, 48);
        ASSERT_GE(r, 24);
        ASSERT_LE(r, 48);
        seen_lo |= r == 24;
        seen_hi |= r == 48;
        EXPECT_EQ(random_range(5, 5), 5);
        EXPECT_EQ(random_range(7, 3), 7);
        // This range spans 65536 values, too many for 16 bits, and gives its low end, as the
        // reversed range 7 to 3 does.
        EXPECT_EQ(random_range(INT16_MIN, INT16_MAX), INT16_MIN);
    }
    EXPECT_TRUE(seen_lo);
    EXPECT_TRUE(seen_hi);

    // Exactly one generator value per drawn range, none for an empty or overflowing one.
    seed_random(77);
    random_range(0, 9);
    random_range(7, 3);
    random_range(INT16_MIN, INT16_MAX);
    // Only the first of the three calls draws, so this is the second value after seed 77. The
    // replay skips one value and must meet the same number.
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
    // 1500 divides by 100 but not by 400, so it is a common year, while 1600 is a leap year. The
    // Gregorian rule is used even for years before that calendar began.
    EXPECT_FALSE(is_leap_year(1500));
    EXPECT_TRUE(is_leap_year(1600));
    EXPECT_EQ(days_in_month(2, 1488), 29);
    EXPECT_EQ(days_in_month(2, 1500), 28);
    EXPECT_EQ(days_in_month(1, 1487), 31);
    EXPECT_EQ(days_in_month(8, 1487), 31);
    EXPECT_EQ(days_in_month(11, 1487), 30);
    // A month outside 1 to 12 gives 30 days.
    EXPECT_EQ(days_in_month(0, 1487), 30);
    EXPECT_EQ(days_in_month(13, 1487), 30);
}

} // namespace
