// The calendar, the difficulty numbers and the shared random generator. Game time passes
// through advance_hours (game/rules/hours.h).
#pragma once

#include <cstdint>

#include "game_state.h"

// A number with one value per difficulty, read from game_state.difficulty at the moment of
// use: 0 takes EASY, 2 HARD and any other value NORMAL. Converts to that value, so rules can
// write scale_pct(price, buy_price_pct).
struct DifficultyModifier {
    int16_t easy;
    int16_t normal;
    int16_t hard;

    constexpr int16_t value_for(Difficulty difficulty) const {
        return difficulty == DIFFICULTY_EASY ? easy : difficulty == DIFFICULTY_HARD ? hard : normal;
    }
    int16_t value() const { return value_for(game_state.difficulty); }
    operator int16_t() const { return value(); }
};

inline constexpr DifficultyModifier contract_reward_pct{120, 100, 85};
inline constexpr DifficultyModifier contract_deadline_bonus{8, 0, -5};
inline constexpr DifficultyModifier buy_price_pct{90, 100, 110};
inline constexpr DifficultyModifier sell_price_pct{110, 100, 90};
inline constexpr DifficultyModifier hire_cost_pct{90, 100, 120};
inline constexpr DifficultyModifier wage_pct{80, 100, 125};
inline constexpr DifficultyModifier rest_cost_pct{90, 100, 125};
inline constexpr DifficultyModifier repair_cost_pct{80, 100, 130};
inline constexpr DifficultyModifier ship_price_pct{90, 100, 115};
inline constexpr DifficultyModifier storm_chance_offset{-10, 0, 12};
inline constexpr DifficultyModifier storm_damage_pct{75, 100, 130};
inline constexpr DifficultyModifier hardship_pct{80, 100, 125};
inline constexpr DifficultyModifier port_event_chance{15, 20, 25};
inline constexpr DifficultyModifier late_penalty_pct{70, 100, 150};
inline constexpr DifficultyModifier standing_gain_pct{125, 100, 75};
inline constexpr DifficultyModifier standing_loss_pct{75, 100, 150};
inline constexpr DifficultyModifier min_work_morale{25, 30, 35};
inline constexpr DifficultyModifier desertion_morale{10, 15, 20};
inline constexpr DifficultyModifier rest_morale_gain{18, 15, 12};
inline constexpr DifficultyModifier rest_fatigue_relief{30, 25, 20};

// (value x pct + 50) / 100 in 32-bit: 0 for a value of 0 or less, otherwise 1..32000; a pct
// below 1 counts as 1.
int16_t scale_pct(int16_t value, int16_t pct);
// Morale losses and fatigue gains at the current difficulty.
int16_t scale_hardship(int16_t value);
// Standing gains and losses at the current difficulty, at least one point either way.
int16_t scale_standing_change(int16_t delta);

// The program's one random generator: seeded once at start-up, yields 0..32767.
void seed_random(uint16_t seed);
int16_t next_random();
// Uniform in lo..hi taking exactly one value; lo when hi < lo or the range overflows.
int16_t random_range(int16_t lo, int16_t hi);

int16_t is_leap_year(int16_t year);
// 30 for any month outside 1..12.
int16_t days_in_month(int16_t month, int16_t year);
// Moves game_state's date on by one day.
void next_day();
