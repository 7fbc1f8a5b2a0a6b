/*
 * Keeps the crew paid, fed and willing, and lets it shrink when it is not. Each midnight
 * daily_upkeep settles wages and provisions, and their shortfalls lower morale and leave marks in
 * wages_unpaid, supply_shortage and deserters. Those marks outlive the upkeep so that
 * report_crew_troubles can show them once the time has passed; advance_hours clears them before
 * the next stretch. The tavern actions check everything first and only then take money and change
 * the crew.
 */
#include "crew.h"

#include <algorithm>
#include <cstdio>

#include "clock.h"
#include "game_state.h"
#include "hours.h"
#include "logbook.h"
#include "purse.h"
#include "refusal.h"
#include "saturate.h"
#include "ships.h"
#include "standing.h"
#include "world.h"

namespace {

// Morale loss of points (difficulty-scaled), never below 0.
void lose_morale(int16_t points) {
    game_state.morale =
        static_cast<int16_t>(std::max(game_state.morale - scale_hardship(points), 0));
}

// All or part: a full payment lifts morale by 1, up to 100. With a bill of 20 and 12 ducats in the
// purse, the 12 are taken and recorded, the purse ends at 0 and morale falls by 15 points scaled
// for difficulty.
void pay_wages() {
    GameState& g = game_state;
    const int16_t bill = daily_wage_bill();
    if (g.ducats >= bill) {
        g.ducats -= bill;
        record_expense(bill, "CREW WAGES");
        if (g.morale < 100) {
            ++g.morale;
        }
        return;
    }
    // An empty purse leaves no ledger line, though the morale loss and the unpaid mark still
    // follow.
    if (g.ducats > 0) {
        record_expense(g.ducats, "PARTIAL WAGES");
    }
    g.ducats = 0;
    lose_morale(15);
    g.wages_unpaid = 1;
}

// Takes need units of a provision, or all there is when that is short (the entry is then
// emptied). Answers 1 when there was enough; units_taken gets what was taken.
int16_t take_provision(GoodId good, int16_t need, int32_t& units_taken) {
    int16_t& units = game_state.hold[good];
    if (units >= need) {
        units -= need;
        units_taken += need;
        return 1;
    }
    // A negative entry (damaged save) has nothing to give.
    units_taken += std::max<int16_t>(units, 0);
    units = 0;
    return 0;
}

void consume_supplies() {
    GameState& g = game_state;
    const int16_t need = daily_supply_need();
    int32_t units_taken = 0;
    // The codes are 1 for food, 2 for water and 3 for both. Starting from 0, missing food sets 1
    // and missing water then turns it into 3; missing water alone sets 2.
    if (!take_provision(GOOD_FOOD, need, units_taken)) {
        lose_morale(10);
        g.supply_shortage = g.supply_shortage == 2 ? 3 : 1;
    }
    if (!take_provision(GOOD_WATER, need, units_taken)) {
        lose_morale(15);
        g.supply_shortage = g.supply_shortage == 1 ? 3 : 2;
    }
    // Frees only the space of units really taken: a need of 3 with 2 FOOD and 5 WATER aboard frees
    // 2 + 3 = 5.
    g.cargo_used = saturate16(std::max<int32_t>(g.cargo_used - units_taken, 0));
}

// At most one sailor leaves per check, and the morale of those who stay rises by 10, which may be
// enough to stop the next desertion.
void desertion_check() {
    GameState& g = game_state;
    if (!may_desert()) {
        return;
    }
    --g.crew;
    g.deserters = saturate16(int32_t{g.deserters} + 1);
    g.morale = static_cast<int16_t>(std::min(g.morale + 10, 100));
    // Has to follow the morale gain, or a ship without a crew would keep the 10 points.
    if (g.crew <= 0) {
        g.crew = 0;
        g.morale = 0;
        g.fatigue = 0;
    }
}

int16_t tavern_refuse(const char* line) {
    return refuse(MSG_STANDARD, {"TAVERN", line});
}

} // namespace

int16_t daily_supply_need() {
    const int16_t crew = game_state.crew;
    if (crew <= 0) {
        return 0;
    }
    // Rounds up to whole units: 5 sailors need (5 + 4) / 5 = 1, and 6 need 2.
    return static_cast<int16_t>(std::max((crew + 4) / 5, 1));
}

int16_t daily_wage_bill() {
    if (game_state.crew <= 0) {
        return 0;
    }
    // Multiplied in 32 bits and saturated before the difficulty percentage, so a large crew or
    // wage cannot wrap round.
    return scale_pct(saturate16(int32_t{game_state.crew} * game_state.wage), wage_pct);
}

int16_t hire_cost() {
    return scale_pct(10, hire_cost_pct);
}

int16_t rest_cost() {
    // 3 ducats a sailor: 10 sailors start at 30, while a single one is raised from 3 to 5. The
    // minimum is applied again at the end because difficulty or a port event may lower the cost.
    int16_t cost = saturate16(int32_t{game_state.crew} * 3);
    if (cost < 5) {
        cost = 5;
    }
    cost = scale_pct(cost, rest_cost_pct);
    cost = event_rest_cost(game_state.port, cost);
    return cost < 5 ? 5 : cost;
}

const char* missing_ship_or_crew() {
    if (const char* why = missing_ship()) {
        return why;
    }
    return game_state.crew <= 0 ? "YOU NEED A CREW FIRST" : nullptr;
}

int16_t crew_will_work() {
    return game_state.crew > 0 && game_state.morale >= min_work_morale ? 1 : 0;
}

int16_t morale_too_low() {
    return game_state.crew > 0 && !crew_will_work() ? 1 : 0;
}

int16_t may_desert() {
    return game_state.crew > 0 && game_state.morale < desertion_morale ? 1 : 0;
}

void daily_upkeep() {
    if (game_state.crew <= 0) {
        return;
    }
    pay_wages();
    consume_supplies();
    if (game_state.fatigue > 0) {
        game_state.fatigue = static_cast<int16_t>(std::max(game_state.fatigue - 5, 0));
    }
    // Runs last so that morale lost to unpaid wages or missing provisions counts the same night.
    desertion_check();
}

// 2 points an hour before difficulty, so 10 hours give 20, capped at 100. The morale loss comes
// once per call, however long the voyage, and needs fatigue above 70.
void sea_fatigue(int16_t hours) {
    GameState& g = game_state;
    if (g.crew <= 0) {
        return;
    }
    const int16_t gain = scale_hardship(saturate16(int32_t{hours} * 2));
    g.fatigue = static_cast<int16_t>(std::min(int32_t{g.fatigue} + gain, int32_t{100}));
    if (g.fatigue > 70) {
        lose_morale(1);
    }
}

int16_t hire_sailor() {
    GameState& g = game_state;
    if (const char* why = missing_ship()) {
        return tavern_refuse(why);
    }
    if (g.crew >= g.crew_capacity) {
        return tavern_refuse("CREW IS FULL");
    }
    const int16_t cost = hire_cost();
    if (g.ducats < cost) {
        return tavern_refuse("NOT ENOUGH DUCATS");
    }
    pay_ducats(cost, "HIRED SAILOR");
    ++g.crew;
    // One hire lifts the whole crew to at least 75: 40 becomes 75, 80 stays. This also restores
    // the morale set to 0 when the last sailor deserted.
    if (g.morale < 75) {
        g.morale = 75;
    }
    char line[RECORD_TEXT_SIZE];
    std::snprintf(line, sizeof line, "CREW: %d/%d", g.crew, g.crew_capacity);
    show_message(MSG_STANDARD, "SAILOR HIRED", line);
    return 1;
}

int16_t rest_crew() {
    GameState& g = game_state;
    if (const char* why = missing_ship_or_crew()) {
        return tavern_refuse(why);
    }
    const int16_t cost = rest_cost();
    if (g.ducats < cost) {
        return tavern_refuse("NOT ENOUGH DUCATS");
    }
    pay_ducats(cost, "CREW REST");
    g.morale = static_cast<int16_t>(std::min(int32_t{g.morale} + rest_morale_gain, int32_t{100}));
    g.fatigue =
        static_cast<int16_t>(std::max(int32_t{g.fatigue} - rest_fatigue_relief, int32_t{0}));
    // Relief is applied before the hours pass, so a midnight among them works on the rested values
    // and may take some of the gain back. The status line below shows the result after that. The
    // call also clears older trouble marks, so the report covers this rest only.
    advance_hours(8);
    char line[RECORD_TEXT_SIZE];
    std::snprintf(line, sizeof line, "%d HOURS PASSED", 8);
    show_message(MSG_STANDARD, "CREW RESTED", line);
    std::snprintf(line, sizeof line, "MORALE:%d FATIGUE:%d", g.morale, g.fatigue);
    show_message(MSG_STANDARD, "CREW STATUS", line);
    report_crew_troubles(MSG_PORT);
    return 1;
}

void report_crew_troubles(MessageStyle style) {
    const GameState& g = game_state;
    if (g.wages_unpaid != 0) {
        show_message(style, "WAGES UNPAID", "MORALE FALLS");
    }
    switch (g.supply_shortage) {
    case 1:
        show_message(style, "NO FOOD", "MORALE FALLS");
        break;
    case 2:
        show_message(style, "NO WATER", "MORALE FALLS");
        break;
    case 3:
        show_message(style, "NO SUPPLIES", "MORALE FALLS");
        break;
    default:
        break;
    }
    // One box however many left; the number shown is the crew that remains.
    if (g.deserters > 0) {
        char line[RECORD_TEXT_SIZE];
        std::snprintf(line, sizeof line, "CREW LEFT: %d", g.crew);
        show_message(style, "SAILOR DESERTED", line);
    }
}
