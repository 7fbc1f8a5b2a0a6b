// The crew: daily wages and provisions, sea fatigue, desertion, and the two tavern actions
// (hiring a sailor, resting the crew).
#pragma once

#include <cstdint>

#include "feedback.h"

// FOOD units, and separately WATER units, the crew eats and drinks a day: one per five sailors.
int16_t daily_supply_need();

// Ducats the crew's wages cost a day at the current difficulty.
int16_t daily_wage_bill();

// Ducats for hiring one sailor.
int16_t hire_cost();

// Ducats for resting the whole crew in the current port, never below 5.
int16_t rest_cost();

// Why nothing can be done that needs a ship and its crew: "YOU NEED A SHIP FIRST" or
// "YOU NEED A CREW FIRST"; nullptr when both are there.
const char* missing_ship_or_crew();

// 1 when there is a crew and its morale is high enough to work (take contracts, sail).
int16_t crew_will_work();
// 1 when there is a crew but its morale is too low for work.
int16_t morale_too_low();
// 1 when there is a crew whose morale is low enough for sailors to desert at the next midnight.
int16_t may_desert();

// One day's upkeep: wages, provisions, fatigue relief and desertion. Run by the clock right
// after the date has rolled over at midnight.
void daily_upkeep();

// Tiredness from a voyage of the given hours, after the clock has passed them.
void sea_fatigue(int16_t hours);

// Tavern actions; each answers 1 when it acted and 0 when it refused.
int16_t hire_sailor();
int16_t rest_crew();

// Shows the crew's troubles left by the last passing of time (unpaid wages, missing
// provisions, deserters) in the given message style.
void report_crew_troubles(MessageStyle style);
