/*
 * Does the integer arithmetic behind difficulty scaling, random draws and the date. Draws all step
 * one random_state, so an added or dropped draw shifts the later results.
 */
#include "clock.h"

namespace {

// Linear congruential generator; the rules only need a uniform 0..32767.
uint32_t random_state = 1;

} // namespace

int16_t scale_pct(int16_t value, int16_t pct) {
    if (value <= 0) {
        return 0;
    }
    if (pct < 1) {
        pct = 1;
    }
    // The 50 rounds to nearest: 5 at 75 gives 425 / 100 = 4. 1 at 30 gives 0, raised to 1 below.
    int32_t result = (int32_t{value} * pct + 50) / 100;
    if (result < 1) {
        return 1;
    }
    if (result > 32000) {
        return 32000;
    }
    return static_cast<int16_t>(result);
}

int16_t scale_hardship(int16_t value) {
    return scale_pct(value, hardship_pct);
}

int16_t scale_standing_change(int16_t delta) {
    if (delta > 0) {
        return scale_pct(delta, standing_gain_pct);
    }
    if (delta < 0) {
        // -INT16_MIN does not fit int16_t, so 32767 stands in. Losses are scaled as positive sizes
        // because scale_pct returns 0 for negatives: -3 at 150 gives -5.
        int16_t size = delta == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-delta);
        return static_cast<int16_t>(-scale_pct(size, standing_loss_pct));
    }
    return 0;
}

void seed_random(uint16_t seed) {
    random_state = seed;
}

int16_t next_random() {
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int16_t>((random_state >> 16) & 0x7FFF);
}

int16_t random_range(int16_t lo, int16_t hi) {
    if (hi < lo) {
        return lo;
    }
    // A span over 32767 wraps to 0 or below: -32768..32767 gives 65536, cast to 0, which would
    // divide by zero in the modulo.
    auto n = static_cast<int16_t>(hi - lo + 1);
    if (n <= 0) {
        return lo;
    }
    return static_cast<int16_t>(lo + next_random() % n);
}

int16_t is_leap_year(int16_t year) {
    if (year % 400 == 0) {
        return 1;
    }
    if (year % 100 == 0) {
        return 0;
    }
    return year % 4 == 0 ? 1 : 0;
}

int16_t days_in_month(int16_t month, int16_t year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return is_leap_year(year) ? 29 : 28;
    default:
        return 30;
    }
}

void next_day() {
    GameState& g = game_state;
    g.day = static_cast<int16_t>(g.day + 1);
    // 31 December steps to 32, over 31, so month 13 then rolls into January of the next year.
    if (g.day > days_in_month(g.month, g.year)) {
        g.day = 1;
        g.month = static_cast<int16_t>(g.month + 1);
        if (g.month > 12) {
            g.month = 1;
            g.year = static_cast<int16_t>(g.year + 1);
        }
    }
}
